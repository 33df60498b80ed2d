/*
 * Implements a placed scene object: the constructor builds either a static picture or two animated
 * sprites sharing one sprite sheet, each with its shadow drawn under and offset from the image.
 * The scene drives it through pickUp and putDown; putDown plays the sound, dispatches the put-down
 * event and calls poll, which replays a finished animation and arms a random idle timer whose
 * callback calls poll again. Frames advance only while an enter-frame handler is attached, and
 * this_onEnterFrame removes it once the animation completes. Replays try keptSheet first, reusing
 * frame pixels still held, and fall back to readSheet. destroy sets a flag that makes the timer
 * callback, poll and the frame handler do nothing afterwards.
 */
#include "scene/StageObject.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/Corvane_Event.h"
#include "kit/base/Gc.h"
#include "kit/base/Random.h"
#include "kit/base/Trace.h"
#include "kit/display/Stage.h"
#include "kit/stage/Lib.h"
#include "spritesheet/SheetAsset.h"

namespace wavelorn {

namespace {

constexpr const char* kSheetFolder = "spritesheets";
constexpr const char* kBehavior = "ani1";
constexpr double kPlacedShadowOffset = 2;
constexpr double kHeldShadowOffset = 8;
constexpr double kPlacedShadowAlpha = 0.4;
constexpr double kHeldShadowAlpha = 0.2;
// Bounds of the idle wait in milliseconds, both inclusive through randomNumber.
constexpr int kIdleMinMs = 8000;
constexpr int kIdleMaxMs = 15000;
// Before any stage exists, the device's height.
constexpr double kDefaultStageHeight = 768;

// A black silhouette at `alpha` times the picture's own alpha.
kit::ColorTransform shadowTint(double alpha) {
    return kit::ColorTransform(0, 0, 0, alpha, 0, 0, 0, 0);
}

}  // namespace

StageObject::StageObject(ObjectConfig entry)
    : appSettings(AppSettings::getInstance()),
      bmpmgr(GraphicManager::getInstance()),
      config(std::move(entry)) {
    flipped = config.readFlipped();
    flipDisabled = config.readDisableFlip();
    HORIZON = appSettings->horizon;
    offsetX = 0;
    offsetY = 0;
    pickUpOffsetX = config.readPickUpOffsetX();

    // An entry without a sound or spoken name has none.
    if (!config.soundPath.empty()) sound = Assets::getSound(config.soundPath);
    if (!config.voPath.empty()) vo_sound = Assets::getSound(config.voPath);

    // Holds the horizon factor until setScale first runs.
    zScale = appSettings->HORIZON_SCALE;
    // Starts held, so the first putDown after construction passes its pickedUp check.
    pickedUp = true;
    bringToFront = config.readBringToFront();

    container = std::make_shared<kit::Sprite>();
    if (!isAnimated()) {
        staticSpriteContainer = std::make_shared<kit::Sprite>();
        staticShadowContainer = std::make_shared<kit::Sprite>();
        shadow = std::dynamic_pointer_cast<kit::Bitmap>(bmpmgr->loadGraphic(config.assetPath));
        staticShadowContainer->addChild(shadow);
        staticShadowContainer->setX(kPlacedShadowOffset);
        staticShadowContainer->setY(kPlacedShadowOffset);
        bmp = std::dynamic_pointer_cast<kit::Bitmap>(bmpmgr->loadGraphic(config.assetPath));
        staticSpriteContainer->addChild(bmp);
        // The shadow's holder is added first so the image is drawn above it.
        container->addChild(staticShadowContainer);
        container->addChild(staticSpriteContainer);
    } else {
        // Fewer than one pass would leave the sprites with nothing to play.
        const int passes = std::max(1, config.readNumLoops());
        // readNumLoops 3 gives "ani1,ani1,ani1"; 0 or a negative count gives a single "ani1".
        for (int i = 0; i < passes; ++i) {
            if (i > 0) behaviors += ",";
            behaviors += kBehavior;
        }
        spriteSheet = readSheet();
        aniShadow = std::make_shared<AnimatedSprite>(spriteSheet);
        shadow = aniShadow->bitmap;
        aniShadow->setX(kPlacedShadowOffset);
        aniShadow->setY(kPlacedShadowOffset);
        container->addChild(aniShadow);
        // The extra true argument makes ani the sprite that keeps the sheet's counts; the shadow
        // sprite above is built without it.
        ani = std::make_shared<AnimatedSprite>(spriteSheet, true);
        ani->keepFrames();
        bmp = ani->bitmap;
        container->addChild(ani);
        // Sets the time base the first frame delta is measured from.
        previousTime = kit::Lib::getTimer();
    }
    addChild(container);
}

StageObject::~StageObject() {
    // The timer queue keeps a running timer alive; it must not outlive the object.
    if (timer) timer->stop();
}

std::shared_ptr<SpriteSheet> StageObject::readSheet() {
    const std::string& path = config.readSpriteSheetPath();
    std::shared_ptr<SpriteSheet> sheet;
    // After one failed read, later calls skip parsing and return an empty sheet at once, so the
    // trace line is written once per object.
    if (!sheetUnreadable_) {
        try {
            sheet = parseSheetAsset(path, kSheetFolder);
        } catch (const std::exception& e) {
            // The message names the description and what is wrong with it.
            kit::trace("The object stays still: " + std::string(e.what()));
        }
    }
    // Covers both a thrown parse error and a null result.
    if (!sheet) {
        sheetUnreadable_ = true;
        sheet = std::make_shared<SpriteSheet>();
    }
    // The name is the description path; keptSheet uses it to look up cached frame pixels.
    sheet->name = path;
    return sheet;
}

std::shared_ptr<SpriteSheet> StageObject::keptSheet() const {
    if (!spriteSheet || sheetUnreadable_) return nullptr;
    const SpriteSheet& playing = *spriteSheet;
    // One slot per frame; after the loop each slot holds pixels that are present or is null.
    std::vector<std::shared_ptr<kit::BitmapData>> pixels(playing.frames.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = playing.frames[i]->bitmapData;
        if (pixels[i] && pixels[i]->hasPixels()) continue;
        pixels[i] = nullptr;
        // Cut through another object's sheet of the same name, perhaps.
        const auto& cache = bmpmgr->loadGraphicCache;
        auto cached = cache.find(GraphicManager::frameKey(playing.name, static_cast<int>(i)));
        // Frame 0 must still have its own pixels; only later frames may be taken from the cache,
        // e.g. an emptied frame 3 is replaced by the cache entry under frameKey(name, 3) when that
        // entry has pixels.
        if (i > 0 && cached != cache.end() && cached->second && cached->second->hasPixels())
            pixels[i] = cached->second;
    }
    // A wanted behaviour that is missing, or any of its frame indexes that is out of range or
    // lacks pixels, makes the whole kept sheet unusable, so the caller reads the sheet anew
    // instead of playing a blank frame.
    for (const std::string& name : behaviorList()) {
        auto behavior = playing.behaviors.find(name);
        if (behavior == playing.behaviors.end() || !behavior->second) return nullptr;
        for (int index : behavior->second->frames) {
            if (index < 0 || index >= static_cast<int>(pixels.size()) || !pixels[index])
                return nullptr;
        }
    }
    SpriteSheet::FrameList frames;
    frames.reserve(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Each frame is copied, so setting bitmapData on the copy leaves the playing sheet's
        // frames untouched.
        frames.push_back(std::make_shared<SpriteSheetFrame>(*playing.frames[i]));
        frames.back()->bitmapData = pixels[i];
    }
    auto sheet = std::make_shared<SpriteSheet>(std::move(frames), playing.behaviors);
    sheet->name = playing.name;
    sheet->setImage(playing.sourceImage, playing.sourceImageAlpha);
    sheet->numCachedFrames = playing.numCachedFrames;
    sheet->isNeeded = playing.isNeeded;
    return sheet;
}

void StageObject::useSheet(std::shared_ptr<SpriteSheet> sheet) {
    spriteSheet = std::move(sheet);
    // Both sprites get the same sheet so the shadow shows the same frames as the image.
    aniShadow->spriteSheet = spriteSheet;
    ani->spriteSheet = spriteSheet;
}

// Splits behaviors on commas: "ani1,ani1" gives two entries, and an empty string gives one empty
// entry, since the first find returns npos and the whole string is taken.
std::vector<std::string> StageObject::behaviorList() const {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = behaviors.find(',', start);
        list.push_back(behaviors.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return list;
}

kit::DisplayObject* StageObject::shadowHolder() const {
    // Whichever holder the constructor created; the other one stays null.
    if (aniShadow) return aniShadow.get();
    return staticShadowContainer.get();
}

void StageObject::applyShadowPose(const kit::ColorTransform& tint, double offset) {
    // Tint and offset are applied separately, so a missing shadow bitmap still lets the holder
    // move.
    if (shadow) shadow->setColorTransform(tint);
    if (kit::DisplayObject* holder = shadowHolder()) {
        holder->setY(offset);
        holder->setX(offset);
    }
}

void StageObject::listenToFrames() {
    // Returns early while a handler is attached, so the time base is not reset in the middle of a
    // play.
    if (hasEventListener(kit::Event::ENTER_FRAME)) return;
    // Without this reset the first delta after a rest would span the whole idle time and the
    // animation would jump ahead.
    previousTime = kit::Lib::getTimer();
    addEventListener(kit::Event::ENTER_FRAME, this, &StageObject::this_onEnterFrame);
}

void StageObject::pickUp(const kit::Point& pt, bool center) {
    pickedUp = true;
    // A held object must not replay; putDown re-arms the timer through poll.
    stopTimer();

    if (isAnimated() && center) {
        // Rests on the first frame, finished, so that the first put-down plays at once.
        useSheet(readSheet());
        aniShadow->showBehaviors(behaviorList());
        ani->showBehaviors(behaviorList());
        ani->drawFrame(0);
        aniShadow->drawFrame(0);
        ani->forceStop();
        aniShadow->forceStop();
    }

    if (center) {
        // Example: pt (400, 300), width 120, height 80 gives nx = floor(400 - 60 + 0.5) = 340 and
        // ny = floor(300 - 40 + 0.5) = 260; a pickUpOffsetX of 10 in the entry then makes nx 330.
        double nx = std::floor(pt.x - width() * 0.5 + 0.5);
        double ny = std::floor(pt.y - height() * 0.5 + 0.5);
        if (config.pickUpOffsetX.present()) nx -= config.pickUpOffsetX.value();
        if (config.pickUpOffsetY.present()) ny -= config.pickUpOffsetY.value();
        setX(nx);
        setY(ny);
    }

    if (bringToFront && parent()) {
        // The object is added again to its own parent to put it above its siblings.
        if (auto me = self<kit::DisplayObject>()) parent()->addChild(me);
    }

    // The tint is stored in shadowUp as well as applied.
    shadowUp = shadowTint(kHeldShadowAlpha);
    applyShadowPose(shadowUp, kHeldShadowOffset);
}

void StageObject::putDown(const kit::Point&) {
    // A put-down of an object that is not held does nothing; pickedUp is cleared only as the last
    // step.
    if (!pickedUp) return;
    // A "putDown" listener may destroy the object and so drop its parent's reference.
    auto keepAlive = self();
    playSound();
    // Only attaches the frame handler; the replay itself is started by poll below when the
    // animation is complete.
    if (isAnimated()) listenToFrames();
    offsetX = 0;
    offsetY = 0;
    shadowDown = shadowTint(kPlacedShadowAlpha);
    applyShadowPose(shadowDown, kPlacedShadowOffset);
    Corvane_Event putDownEvent(AppEventType::PUT_DOWN);
    dispatchEvent(putDownEvent);
    // Replays a finished animation and arms the idle timer; for a static object it does nothing.
    poll();
    pickedUp = false;
}

double StageObject::normalize(double value, double min, double max) {
    // Example: value 534 between 300 and 768 gives 234 / 468 = 0.5.
    return (value - min) / (max - min);
}

void StageObject::setScale() {
    // The foot at the container's current scale, that is the scale of the previous step.
    const double h = isAnimated() ? ani->initialHeight * container->scaleX() : height();
    const double foot = y() + container->y() + h;
    // Off stage it falls back to the library's stage, then to 768.
    kit::Stage* onStage = stage() ? stage() : kit::Lib::stage();
    const double stageHeight = onStage ? onStage->stageHeight() : kDefaultStageHeight;
    const double horizonScale = appSettings->HORIZON_SCALE;
    // Example: HORIZON 300, stage height 768, HORIZON_SCALE 0.5 and a foot at 534 give 0.5 + 0.5 ×
    // 0.5 = 0.75; a foot at 768 or lower gives 1. Only zScale changes here; the container's scale
    // is left to the caller.
    if (foot < HORIZON) {
        zScale = horizonScale;
    } else if (foot < stageHeight) {
        zScale = horizonScale + normalize(foot, HORIZON, stageHeight) * (1 - horizonScale);
    } else {
        zScale = 1.0;
    }
}

void StageObject::flipHorizontal() {
    // With either bitmap missing, dir is not toggled.
    if (!bmp || !shadow) return;
    dir = !dir;
    if (dir) {
        shadow->setScaleX(-1);
        bmp->setScaleX(-1);
        // Scaling x by -1 mirrors about the bitmap's left edge, so it is shifted right by its
        // width plus twice pickUpOffsetX: width 100 and offset 10 move x from 0 to 120, and
        // flipping back subtracts the same 120.
        bmp->setX(bmp->x() + (bmp->width() + 2 * pickUpOffsetX));
        shadow->setX(shadow->x() + (shadow->width() + 2 * pickUpOffsetX));
    } else {
        shadow->setScaleX(1);
        bmp->setScaleX(1);
        bmp->setX(bmp->x() - (bmp->width() + 2 * pickUpOffsetX));
        shadow->setX(shadow->x() - (shadow->width() + 2 * pickUpOffsetX));
    }
}

void StageObject::onDoubleTouch() {
    if (flipDisabled) return;
    if (isAnimated()) {
        // The animated sprites mirror themselves with the same offset; dir is not changed in this
        // branch.
        ani->flipHorizontal(pickUpOffsetX);
        aniShadow->flipHorizontal(pickUpOffsetX);
    } else {
        flipHorizontal();
    }
}

void StageObject::playSound() {
    if (!sound) return;
    if (soundChannel) soundChannel->stop();
    soundChannel = sound->play(0, 1);
}

void StageObject::playVoiceOver() {
    if (!vo_sound) return;
    vo_soundChannel = vo_sound->play(0, 1);
}

int StageObject::randomNumber(int min, int max) {
    // Example: min 8000 and max 15000 give 7001 possible values; a random() in [0, 1) times 7001,
    // floored, gives 0 to 7000, added to 8000.
    return min + static_cast<int>(std::floor((max - min + 1) * kit::Math::random()));
}

void StageObject::stopTimer() {
    if (timer) timer->stop();
}

void StageObject::doTimer() {
    stopTimer();
    // The old timer is stopped before it is replaced, so one idle wait runs at a time.
    timer = kit::Timer::create(randomNumber(kIdleMinMs, kIdleMaxMs));
    // Once the life token has expired the callback does nothing, so a timer that fires after the
    // object has ended does not touch it.
    timer->run = [life = lifeToken(), this] {
        if (!life.expired()) poll();
    };
}

void StageObject::poll() {
    // After destroy nothing re-arms the timer.
    if (destroyed) return;
    // A static object never arms the timer.
    if (!isAnimated()) return;
    // A play still running is left alone.
    if (ani->animComplete) {
        listenToFrames();
        playAni();
    }
    // Also while a play is still running: nothing is replayed, the wait starts again.
    doTimer();
}

void StageObject::playAni() {
    if (!ani) return;
    // A sheet read anew cuts its frames from the sheet image, decoded anew.
    auto kept = keptSheet();
    useSheet(kept ? std::move(kept) : readSheet());
    ani->showBehaviors(behaviorList());
    aniShadow->showBehaviors(behaviorList());
}

void StageObject::this_onEnterFrame(kit::Event&) {
    if (destroyed || !isAnimated()) return;
    const int now = kit::Lib::getTimer();
    // Milliseconds since the previous frame or since listenToFrames reset the base; both sprites
    // get the same delta so image and shadow stay in step.
    const int delta = now - previousTime;
    aniShadow->update(delta);
    ani->update(delta);
    previousTime = now;
    // Only ani's completion is checked; the shadow plays the same behaviours on the same sheet
    // with the same deltas.
    if (ani->animComplete && hasEventListener(kit::Event::ENTER_FRAME)) {
        removeEventListener(kit::Event::ENTER_FRAME, this, &StageObject::this_onEnterFrame);
    }
}

void StageObject::destroy() {
    // The parent may hold the last reference.
    auto keepAlive = self();
    // Only the first call destroys the sprites; later calls repeat the other steps.
    const bool first = !destroyed;
    destroyed = true;
    if (hasEventListener(kit::Event::ENTER_FRAME)) {
        removeEventListener(kit::Event::ENTER_FRAME, this, &StageObject::this_onEnterFrame);
    }
    stopTimer();
    if (soundChannel) soundChannel->stop();
    if (vo_soundChannel) vo_soundChannel->stop();
    // The sprites give their sheet's counts back once: given back again, the counts would
    // say that no other object shows the sheet and the frames it shares would be freed.
    if (first) {
        if (ani) ani->destroy();
        if (aniShadow) aniShadow->destroy();
    }
    // The static image is the bitmap cache's, shared with every object of the same entry:
    // let go of it without disposing it.
    if (!isAnimated()) {
        if (bmp) bmp->setBitmapData(nullptr);
        if (shadow) shadow->setBitmapData(nullptr);
    }
    if (parent()) parent()->removeChild(this);
    for (int i = 0; i < 5; ++i) kit::requestFullCollection();
}

}  // namespace wavelorn
