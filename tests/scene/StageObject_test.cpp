// The placed object: what it is built from, its poses, its perspective factor, its turning,
// its sounds, its idle animation and its end.

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SceneFixtures.h"
#include "foundation/AppEventTypes.h"
#include "foundation/AppSettings.h"
#include "foundation/Catalog.h"
#include "foundation/Corvane_Event.h"
#include "foundation/GraphicManager.h"
#include "kit/base/Clock.h"
#include "kit/base/Gc.h"
#include "kit/base/Random.h"
#include "kit/media/SoundSystem.h"
#include "kit/stage/Lib.h"
#include "scene/StageObject.h"
#include "support/AudioTestFiles.h"

namespace {

using scenetest::catalogEntry;
using scenetest::SceneTest;
using scenetest::stillEntry;
using wavelorn::AppSettings;
using wavelorn::GraphicManager;
using wavelorn::ObjectConfig;
using wavelorn::StageObject;

// Drives StageObject through its life: building from a catalog entry, centred and plain pick-up,
// put-down, idle replays on a timer, turning, perspective scaling, sounds and destroy. After each
// step it checks the object's fields, display tree, timer, frame handler, caches and sound
// channels. Time moves only through step() and jump(). The random source is replaced wherever the
// idle delay matters, so timer ticks land on known frames. Tests that need exact pictures or
// sounds write their own files through TempAssets. The rest use catalog entries, such as Crab for
// an animated object and Rock 1 for a static one.
constexpr const char* kTestImage = "assets/images/object_rock.png";

class StageObjectTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        layer = kit::make<kit::Sprite>();
        kit::Lib::current()->addChild(layer);
    }
    void TearDown() override {
        // Shutting the sound system after each test stops any channel a test left playing.
        kit::SoundSystem::shutdown();
        SceneTest::TearDown();
    }

    // A new object in the object layer, as the scene adds it.
    std::shared_ptr<StageObject> place(const ObjectConfig& entry) {
        auto object = kit::make<StageObject>(entry);
        // Index 0 puts each new object behind everything already in the layer, so being lifted to
        // the top is visible.
        layer->addChildAt(object, 0);
        return object;
    }
    // Taken from the strip at the point and put down at once.
    std::shared_ptr<StageObject> takeAndPutDown(const ObjectConfig& entry,
                                                kit::Point at = {500, 400}) {
        auto object = place(entry);
        object->pickUp(at, true);
        object->putDown(at);
        return object;
    }
    // Moves the clock on by `ms` and runs one frame: due timers run before "enterFrame".
    static void jump(int ms) {
        // The 33 subtracted is the frame that step() runs, so the clock ends up `ms` further on.
        // Tests elsewhere count frames the same way (40 × 33).
        kit::Clock::advance(ms - 33);
        step();
    }
    static bool hasFrameHandler(const StageObject& o) {
        return o.hasEventListener(kit::Event::ENTER_FRAME);
    }
    static int animCount(const StageObject& o) {
        auto& counts = AppSettings::getInstance()->animCache;
        // Counts are keyed by the entry's sprite-sheet path, and a missing key reads as 0.
        auto found = counts.find(o.config.readSpriteSheetPath());
        return found == counts.end() ? 0 : found->second;
    }

    // The scene's object layer.
    std::shared_ptr<kit::Sprite> layer;
};

void expectPose(const StageObject& o, double offset, double alpha) {
    // Animated objects move the shadow sprite itself, while static ones move the container around
    // the shadow bitmap.
    const kit::DisplayObject& holder =
        o.aniShadow ? static_cast<const kit::DisplayObject&>(*o.aniShadow)
                    : static_cast<const kit::DisplayObject&>(*o.staticShadowContainer);
    EXPECT_EQ(holder.x(), offset);
    EXPECT_EQ(holder.y(), offset);
    // The same black-at-alpha tint that the picture tests read back as pixels.
    EXPECT_EQ(o.shadow->colorTransform(), kit::ColorTransform(0, 0, 0, alpha));
}

TEST_F(StageObjectTest, EveryCatalogEntryBuildsItsObject) {
    for (const ObjectConfig& entry : wavelorn::Catalog::objects()) {
        SCOPED_TRACE(entry.name);
        auto o = place(entry);
        // A newly built object already reports pickedUp and the far factor 0.5, before any
        // pick-up.
        EXPECT_TRUE(o->pickedUp);
        EXPECT_EQ(o->zScale, 0.5);
        EXPECT_EQ(o->HORIZON, 225);
        EXPECT_EQ(o->flipped, entry.readFlipped());
        EXPECT_EQ(o->flipDisabled, entry.readDisableFlip());
        EXPECT_EQ(o->pickUpOffsetX, entry.readPickUpOffsetX());
        EXPECT_TRUE(o->bringToFront);
        EXPECT_FALSE(o->dir);
        EXPECT_FALSE(o->destroyed);
        EXPECT_EQ(o->timer, nullptr);
        EXPECT_EQ(o->config, entry);
        EXPECT_EQ(o->sound != nullptr, !entry.soundPath.empty());
        EXPECT_NE(o->vo_sound, nullptr);
        EXPECT_EQ(o->shadow->colorTransform(), kit::ColorTransform()) << "no tint before pickUp";

        // Tree: the object holds only container, and container holds the shadow first and the
        // picture second, so the shadow draws beneath.
        ASSERT_EQ(o->numChildren(), 1);
        ASSERT_EQ(o->getChildAt(0), o->container);
        ASSERT_EQ(o->container->numChildren(), 2);
        if (entry.isAnimated()) {
            EXPECT_EQ(o->container->getChildAt(0), o->aniShadow);
            EXPECT_EQ(o->container->getChildAt(1), o->ani);
            EXPECT_EQ(o->shadow, o->aniShadow->bitmap);
            EXPECT_EQ(o->bmp, o->ani->bitmap);
            EXPECT_EQ(o->ani->spriteSheet, o->spriteSheet);
            EXPECT_EQ(o->aniShadow->spriteSheet, o->spriteSheet);
            EXPECT_EQ(o->spriteSheet->name, entry.readSpriteSheetPath());
            EXPECT_TRUE(o->ani->updateCount);
            EXPECT_FALSE(o->aniShadow->updateCount);
            EXPECT_EQ(o->aniShadow->x(), 2);
            EXPECT_EQ(o->aniShadow->y(), 2);
            EXPECT_EQ(o->staticShadowContainer, nullptr);
        } else {
            EXPECT_EQ(o->container->getChildAt(0), o->staticShadowContainer);
            EXPECT_EQ(o->container->getChildAt(1), o->staticSpriteContainer);
            EXPECT_EQ(o->staticShadowContainer->getChildAt(0), o->shadow);
            EXPECT_EQ(o->staticSpriteContainer->getChildAt(0), o->bmp);
            EXPECT_EQ(o->staticShadowContainer->x(), 2);
            EXPECT_EQ(o->staticShadowContainer->y(), 2);
            EXPECT_NE(o->shadow, o->bmp);
            ASSERT_TRUE(o->bmp->bitmapData() && o->bmp->bitmapData()->hasPixels());
            // Static objects show one image twice: the entry's loadGraphicCache bitmap, in both
            // shadow and picture.
            EXPECT_EQ(o->shadow->bitmapData(), o->bmp->bitmapData());
            EXPECT_EQ(o->bmp->bitmapData(),
                      GraphicManager::getInstance()->loadGraphicCache.at(entry.assetPath))
                << "one cached image, shown twice";
            EXPECT_EQ(o->ani, nullptr);
        }
    }
    EXPECT_TRUE(traces.empty()) << traces.front();
}

TEST_F(StageObjectTest, PassesComeFromNumLoopsAndFewerThanOneCountAsOne) {
    struct Case {
        bool present;
        int loops;
        const char* behaviors;
    };
    // An absent numLoops, 0 and −3 each give one pass, and n gives n comma-joined "ani1" entries.
    for (const Case& c :
         {Case{false, 0, "ani1"}, Case{true, 1, "ani1"}, Case{true, 2, "ani1,ani1"},
          Case{true, 4, "ani1,ani1,ani1,ani1"}, Case{true, 0, "ani1"}, Case{true, -3, "ani1"}}) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.present ? "" : " (absent)"));
        ObjectConfig entry = catalogEntry("Crab");
        if (c.present) entry.numLoops = c.loops;
        auto o = takeAndPutDown(entry);
        EXPECT_EQ(o->behaviors, c.behaviors);
        EXPECT_FALSE(o->ani->animComplete) << "it plays";
        // 150 frames cover even the 4-pass case of 12 frames per pass (48 frames).
        step(30 * 5);
        EXPECT_TRUE(o->ani->animComplete) << "and comes to rest";
        EXPECT_FALSE(hasFrameHandler(*o));
        // Destroyed so its idle timer cannot run into the next case.
        o->destroy();
    }
}

TEST_F(StageObjectTest, EntryWithoutSoundOrSpokenNameHasNone) {
    ObjectConfig entry = catalogEntry("Sea Fan");
    ASSERT_TRUE(entry.soundPath.empty());
    // Sea Fan already has no soundPath; clearing voPath as well leaves no sound object, no channel
    // and no trace.
    entry.voPath = "";
    auto o = takeAndPutDown(entry);
    o->playVoiceOver();
    EXPECT_EQ(o->sound, nullptr);
    EXPECT_EQ(o->vo_sound, nullptr);
    EXPECT_EQ(o->soundChannel, nullptr);
    EXPECT_EQ(o->vo_soundChannel, nullptr);
    EXPECT_TRUE(traces.empty());
}

// Waits, as the frame loop would, until the channel has ended.
void waitForEnd(const kit::SoundChannel& channel) {
    const auto start = std::chrono::steady_clock::now();
    // Gives up after 3 seconds, so a channel that never ends cannot hang the test.
    while (channel.isPlaying() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        kit::SoundSystem::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    audiotest::waitForNextMix();
}

TEST_F(StageObjectTest, SoundAndSpokenNamePlayOnceEach) {
    scenetest::TempAssets assets;
    const ObjectConfig entry = stillEntry(kTestImage);
    assets.writePng(kTestImage, 40, 40, {{0, 0, 40, 40, 0xFF804020}});
    assets.writeWav(entry.soundPath, 120);
    assets.writeWav(entry.voPath, 80);
    auto o = place(entry);
    ASSERT_TRUE(o->sound && o->sound->hasAudio());
    audiotest::startAudibleMeter();

    // The centred pick-up plays no sound: the meter then counts only the 80 ms voice-over, not the
    // 120 ms sound.
    o->pickUp({100, 100}, true);
    o->playVoiceOver();
    waitForEnd(*o->vo_soundChannel);
    EXPECT_NEAR(audiotest::audibleMs(), 80, 5);

    audiotest::resetAudibleMeter();
    // putDown plays the entry's 120 ms sound once.
    o->putDown({100, 100});
    waitForEnd(*o->soundChannel);
    EXPECT_NEAR(audiotest::audibleMs(), 120, 5);
}

TEST_F(StageObjectTest, CentredPickUpPutsTheObjectUnderTheFingerLessTheEntrysOffsets) {
    scenetest::TempAssets assets;
    // 198 by 98, so that with its shadow 2 pixels down and right the object is 200 by 100.
    assets.writePng(kTestImage, 198, 98, {{0, 0, 198, 98, 0xFF336699}});
    struct Case {
        bool hasX;
        int x;
        bool hasY;
        int y;
        double expectX, expectY;
    };
    // With the finger at (500, 400) on a 200 × 100 object, x = 500 − 100 − offsetX and y = 400 −
    // 50 − offsetY. Offsets 30 and 40 give 370 and 310. An absent offset acts as 0, and a y offset
    // of −10 moves the object down to 360.
    for (const Case& c : {Case{false, 0, false, 0, 400, 350}, Case{true, 30, true, 40, 370, 310},
                          Case{true, 30, false, 0, 370, 350}, Case{false, 0, true, -10, 400, 360},
                          Case{true, 0, true, 0, 400, 350}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ObjectConfig entry = stillEntry(kTestImage);
        if (c.hasX) entry.pickUpOffsetX = c.x;
        if (c.hasY) entry.pickUpOffsetY = c.y;
        auto o = place(entry);
        ASSERT_EQ(o->width(), 200);
        ASSERT_EQ(o->height(), 100);
        o->pickUp({500, 400}, true);
        EXPECT_EQ(o->x(), c.expectX);
        EXPECT_EQ(o->y(), c.expectY);
        EXPECT_EQ(layer->getChildAt(layer->numChildren() - 1), o) << "lifted to the top";
        expectPose(*o, 8, 0.2);

        // Touched again later: not centred, not moved.
        o->putDown({});
        // A later pick-up without the centring flag leaves x where it was.
        o->pickUp({10, 10});
        EXPECT_EQ(o->x(), c.expectX);
        o->destroy();
    }
    // Halves round up: a 201-pixel-wide object at x 500 starts at 400.
    assets.writePng("assets/images/object_rock2.png", 199, 98, {{0, 0, 199, 98, 0xFF336699}});
    auto odd = place(stillEntry("assets/images/object_rock2.png"));
    odd->pickUp({500, 400}, true);
    EXPECT_EQ(odd->x(), 400);
}

TEST_F(StageObjectTest, EntryThatStaysBehindIsNotLifted) {
    ObjectConfig entry = catalogEntry("Anchor");
    entry.bringToFront = false;
    auto behind = place(entry);
    auto other = place(catalogEntry("Rock 1"));
    other->pickUp({300, 300}, true);
    behind->pickUp({300, 300}, true);
    EXPECT_FALSE(behind->bringToFront);
    // other was lifted by its own pick-up, and behind's pick-up, with bringToFront false, left it
    // on top.
    EXPECT_EQ(layer->getChildAt(layer->numChildren() - 1), other);
}

TEST_F(StageObjectTest, CentredPickUpOfAnAnimatedObjectRestsOnItsFirstFrame) {
    auto o = place(catalogEntry("Crab"));
    auto builtWith = o->spriteSheet;
    o->pickUp({500, 400}, true);

    // The centred pick-up replaces the sheet built by the constructor with a newly read one, and
    // both sprites share it.
    EXPECT_NE(o->spriteSheet, builtWith) << "a freshly read sheet";
    EXPECT_EQ(o->ani->spriteSheet, o->spriteSheet);
    EXPECT_EQ(o->aniShadow->spriteSheet, o->spriteSheet);
    EXPECT_TRUE(o->ani->animComplete);
    EXPECT_TRUE(o->aniShadow->animComplete);
    ASSERT_TRUE(o->bmp->bitmapData());
    EXPECT_EQ(o->bmp->bitmapData(), o->shadow->bitmapData()) << "both show frame 0";
    EXPECT_EQ(o->bmp->bitmapData(), o->spriteSheet->frames[0]->bitmapData);
    // initialHeight is taken from frame 0, which is 103 pixels high for the crab.
    EXPECT_EQ(o->ani->initialHeight, 103);
    // Resting on frame 0 counts no play, gives back the sheet image and removes the frame handler.
    EXPECT_EQ(animCount(*o), 0);
    EXPECT_FALSE(GraphicManager::getInstance()->spritesheetExists(
        GraphicManager::sheetImageKey(o->spriteSheet->name)))
        << "the stop gave the sheet image back";
    EXPECT_FALSE(hasFrameHandler(*o));
    expectPose(*o, 8, 0.2);
}

TEST_F(StageObjectTest, PutDownAfterTakingFromTheStripPlaysAtOnceAndArmsTheTimer) {
    auto o = place(catalogEntry("Crab"));
    int heard = 0;
    o->addEventListener(wavelorn::AppEventType::PUT_DOWN, [&](kit::Event& e) {
        auto& event = dynamic_cast<wavelorn::Corvane_Event&>(e);
        // The event goes out with empty params, before pickedUp is cleared.
        EXPECT_TRUE(event.params.empty());
        EXPECT_TRUE(o->pickedUp) << "still held while the event goes out";
        ++heard;
    });
    o->pickUp({500, 400}, true);
    // Offsets set while held are cleared by putDown.
    o->offsetX = 12;
    o->offsetY = 7;
    o->putDown({500, 400});

    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(o->pickedUp);
    EXPECT_EQ(o->offsetX, 0);
    EXPECT_EQ(o->offsetY, 0);
    expectPose(*o, 2, 0.4);
    ASSERT_NE(o->soundChannel, nullptr);
    EXPECT_TRUE(hasFrameHandler(*o));
    EXPECT_FALSE(o->ani->animComplete);
    ASSERT_NE(o->timer, nullptr);
    EXPECT_TRUE(o->timer->running());
    // The delay is drawn from 8000 to 15000 ms, both ends included.
    EXPECT_GE(o->timer->delayMs(), 8000);
    EXPECT_LE(o->timer->delayMs(), 15000);
    EXPECT_EQ(animCount(*o), 1);

    step(40);  // one pass of 12 frames at 12 per second
    EXPECT_TRUE(o->ani->animComplete);
    EXPECT_TRUE(o->aniShadow->animComplete);
    EXPECT_FALSE(hasFrameHandler(*o)) << "at rest the object costs nothing per frame";
    EXPECT_EQ(animCount(*o), 0);

    // Put down again while placed: nothing happens.
    auto timer = o->timer;
    auto channel = o->soundChannel;
    // A second putDown while placed sends no event, keeps the same timer and channel and adds no
    // frame handler.
    o->putDown({});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(o->timer, timer);
    EXPECT_EQ(o->soundChannel, channel);
    EXPECT_FALSE(hasFrameHandler(*o));
}

TEST_F(StageObjectTest, PickUpStopsTheIdleTimerAndLetsAPlayRunOn) {
    auto o = takeAndPutDown(catalogEntry("Crab"));
    auto timer = o->timer;
    // The plain pick-up stops the timer but keeps it in the field, and the running play continues
    // to its end.
    o->pickUp({500, 400});
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(o->timer, timer) << "stopped, but kept";
    EXPECT_FALSE(o->ani->animComplete);
    step(40);
    EXPECT_TRUE(o->ani->animComplete);
}

TEST_F(StageObjectTest, IdleTickReplaysOnlyAFinishedAnimation) {
    // The draws 0, 0.5 and just below 1 give delays of 8000, 11500 and 15000 ms, one per arming.
    std::vector<double> draws = {0.0, 0.5, 1 - 1e-12};
    size_t next = 0;
    kit::Math::setRandomSource([&] { return draws[next++ % draws.size()]; });
    auto o = takeAndPutDown(catalogEntry("Crab"));
    ASSERT_EQ(o->timer->delayMs(), 8000);

    // The tick comes before the frame that would have ended the play.
    const auto playing = o->spriteSheet;
    auto first = o->timer;
    // All 8000 ms pass in one jump, so no earlier frame has moved the play on. The tick finds it
    // unfinished, skips the replay and re-arms with the second draw.
    jump(8000);
    EXPECT_FALSE(first->running());
    ASSERT_NE(o->timer, first) << "re-armed";
    EXPECT_EQ(o->timer->delayMs(), 11500);
    EXPECT_EQ(o->spriteSheet, playing) << "nothing replayed";
    EXPECT_TRUE(o->ani->animComplete) << "the same frame's update then ended the play";
    EXPECT_FALSE(hasFrameHandler(*o));

    // The next tick finds the play finished: a replay from a freshly read sheet.
    jump(11500);
    EXPECT_NE(o->spriteSheet, playing);
    EXPECT_EQ(o->ani->spriteSheet, o->spriteSheet);
    EXPECT_EQ(o->aniShadow->spriteSheet, o->spriteSheet);
    EXPECT_TRUE(hasFrameHandler(*o));
    EXPECT_EQ(o->timer->delayMs(), 15000);
    step(40);
    EXPECT_TRUE(o->ani->animComplete);
    EXPECT_FALSE(hasFrameHandler(*o));
}

TEST_F(StageObjectTest, AReplayShowsTheFramesKeptSinceTheLastPlayUntilTheObjectEnds) {
    // A random draw of 0 makes the first delay the minimum, 8000 ms.
    kit::Math::setRandomSource([] { return 0.0; });
    auto o = takeAndPutDown(catalogEntry("Crab"));
    // 40 frames of 33 ms, 1320 ms in all, end the first play.
    step(40);
    ASSERT_TRUE(o->ani->animComplete);
    const auto played = o->spriteSheet;
    const std::string imageKey = GraphicManager::sheetImageKey(played->name);
    auto* cache = GraphicManager::getInstance();
    ASSERT_FALSE(cache->spritesheetExists(imageKey)) << "the stop gave the sheet image back";
    std::vector<std::shared_ptr<kit::BitmapData>> frames;
    // Keeps the played sheet's frame bitmaps: the sheet image is gone, but each frame still has
    // its pixels.
    for (const auto& frame : played->frames) {
        ASSERT_TRUE(frame->bitmapData && frame->bitmapData->hasPixels());
        frames.push_back(frame->bitmapData);
    }

    // 1320 + 6680 = 8000 ms after the put-down, the moment the timer is due.
    jump(8000 - 40 * 33);
    ASSERT_NE(o->spriteSheet, played) << "replayed";
    ASSERT_FALSE(o->ani->animComplete);
    int shownFrames = 0;
    EXPECT_EQ(o->ani->spriteSheet, o->spriteSheet);
    EXPECT_EQ(o->aniShadow->spriteSheet, o->spriteSheet);
    for (int i = 0; i < 40 && !o->ani->animComplete; ++i) {
        step();
        // The frame shown is the behaviour's entry at currentFrameIndex, with the index clamped
        // into the list's range.
        const int shown = o->ani->behavior()->frames.at(std::max(
            0,
            std::min<int>(o->ani->currentFrameIndex, int(o->ani->behavior()->frames.size()) - 1)));
        // Each frame shows the very bitmap kept from the last play, frame 0 once complete, and the
        // shadow shows the same bitmap.
        EXPECT_EQ(o->bmp->bitmapData(), o->ani->animComplete ? frames[0] : frames[shown]) << i;
        EXPECT_EQ(o->shadow->bitmapData(), o->bmp->bitmapData());
        ++shownFrames;
    }
    EXPECT_GT(shownFrames, 10);
    EXPECT_TRUE(o->ani->animComplete);
    EXPECT_FALSE(cache->spritesheetExists(imageKey)) << "nothing was cut anew";

    o->destroy();
    // From index 1 onward, destroy leaves these frames out of the cache and without pixels.
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_FALSE(cache->spritesheetExists(GraphicManager::frameKey(played->name, int(i))));
        EXPECT_FALSE(frames[i]->hasPixels());
    }
}

TEST_F(StageObjectTest, AReplayAfterTheCacheWasEmptiedShowsFramesCutAnew) {
    kit::Math::setRandomSource([] { return 0.0; });
    auto o = takeAndPutDown(catalogEntry("Crab"));
    step(40);
    ASSERT_TRUE(o->ani->animComplete);
    const auto played = o->spriteSheet;
    GraphicManager::getInstance()->empty();
    // Emptying the cache frees the cached frames, as frame 1's lost pixels show.
    ASSERT_FALSE(played->frames[1]->bitmapData->hasPixels());

    // 40 frames after the put-down; the replay is due 8 s after it.
    jump(8000 - 40 * 33);
    ASSERT_NE(o->spriteSheet, played);
    // Three frames into the replay, the shown frame has been cut again from the sheet. It matches
    // the recorded frame's size and has opaque pixels.
    step(3);
    ASSERT_FALSE(o->ani->animComplete);
    ASSERT_TRUE(o->bmp->bitmapData());
    EXPECT_TRUE(o->bmp->bitmapData()->hasPixels());
    const auto& shown = *o->bmp->bitmapData();
    const auto& before =
        *played->frames[o->ani->behavior()->frames.at(std::max(0, o->ani->currentFrameIndex))];
    EXPECT_EQ(shown.width(), before.width);
    EXPECT_EQ(shown.height(), before.height);
    int opaque = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) opaque += shown.getPixel32(x, y) >> 24 == 0xFF;
    EXPECT_GT(opaque, 0) << "the frame shows the sheet's pixels";
    o->destroy();
}

TEST_F(StageObjectTest, StaticObjectSettlesWithoutTimerOrFrameHandler) {
    auto o = place(catalogEntry("Rock 1"));
    o->pickUp({300, 300}, true);
    expectPose(*o, 8, 0.2);
    o->putDown({});
    expectPose(*o, 2, 0.4);
    EXPECT_NE(o->soundChannel, nullptr);
    EXPECT_EQ(o->timer, nullptr);
    EXPECT_FALSE(hasFrameHandler(*o));
    // poll on a static object arms no timer, and a 20000 ms jump passes any delay without adding a
    // frame handler.
    o->poll();
    EXPECT_EQ(o->timer, nullptr);
    jump(20000);
    EXPECT_FALSE(hasFrameHandler(*o));
}

TEST_F(StageObjectTest, PerspectiveFactorGrowsFromTheHorizonToTheBottom) {
    scenetest::TempAssets assets;
    assets.writePng(kTestImage, 198, 98, {{0, 0, 198, 98, 0xFF336699}});
    assets.copyGenerated("spritesheets/object_crab.xml");
    assets.copyGenerated("spritesheets/object_crab.png");
    auto still = place(stillEntry(kTestImage));  // 100 high with its shadow
    auto crab = place(catalogEntry("Crab"));     // frame 0 is 103 high
    crab->pickUp({500, 400}, true);
    crab->container->setScaleX(2);
    crab->container->setScaleY(2);
    struct Case {
        double foot, zScale;
    };
    // Feet at 225 or less clamp to 0.5, and feet at 768 or more to 1. Foot 496.5 is (496.5 − 225)
    // / 543 = 0.5 of the way, giving 0.75.
    for (const Case& c : {Case{0, 0.5}, Case{224.5, 0.5}, Case{225, 0.5}, Case{496.5, 0.75},
                          Case{767, 0.5 + 542.0 / 543 * 0.5}, Case{768, 1.0}, Case{2000, 1.0}}) {
        SCOPED_TRACE(c.foot);
        // still is 100 high with its shadow, so y = foot − 100 puts its bottom on foot.
        still->setY(c.foot - 100);
        still->setScale();
        EXPECT_DOUBLE_EQ(still->zScale, c.zScale);
        // Animated: frame 0's height at the container's scale, and the container's own y.
        crab->container->setY(6);
        // 206 is frame 0's 103 at scale 2.
        crab->setY(c.foot - 6 - 206);
        crab->setScale();
        EXPECT_DOUBLE_EQ(crab->zScale, c.zScale);
    }
    // normalize maps 496.5 between 225 and 768 to 0.5, the fraction behind the 0.75 above.
    EXPECT_DOUBLE_EQ(still->normalize(496.5, 225, 768), 0.5);
}

TEST_F(StageObjectTest, RandomNumberRunsFromMinToMaxInclusive) {
    auto o = place(catalogEntry("Crab"));
    struct Case {
        double r;
        int min, max, expected;
    };
    const double justBelowOne = std::nextafter(1.0, 0.0);
    // The lowest draw gives min and the highest double below 1 gives max, so both ends can come
    // up. With 0 to 1, 0.49 gives 0 and 0.5 gives 1.
    for (const Case& c : {Case{0, 8000, 15000, 8000}, Case{justBelowOne, 8000, 15000, 15000},
                          Case{0.5, 8000, 15000, 11500}, Case{0.49, 0, 1, 0}, Case{0.5, 0, 1, 1}}) {
        kit::Math::setRandomSource([&] { return c.r; });
        EXPECT_EQ(o->randomNumber(c.min, c.max), c.expected) << c.r;
    }
    kit::Math::setRandomSource([] { return 0.99; });
    EXPECT_EQ(o->randomNumber(), 1) << "the defaults are 0 and 1";
}

TEST_F(StageObjectTest, FlipTurnsImageAndShadowAndTwiceRestoresThem) {
    scenetest::TempAssets assets;
    assets.writePng(kTestImage, 198, 98, {{0, 0, 198, 98, 0xFF336699}});
    ObjectConfig entry = stillEntry(kTestImage);
    entry.pickUpOffsetX = 30;
    auto o = place(entry);

    // Turning sets scaleX to −1 and shifts x by the width plus twice the pick-up offset: 198 + 2 ×
    // 30 = 258.
    o->flipHorizontal();
    EXPECT_TRUE(o->dir);
    EXPECT_EQ(o->bmp->scaleX(), -1);
    EXPECT_EQ(o->shadow->scaleX(), -1);
    EXPECT_EQ(o->bmp->x(), 198 + 60);
    EXPECT_EQ(o->shadow->x(), 198 + 60);

    o->flipHorizontal();
    EXPECT_FALSE(o->dir);
    EXPECT_EQ(o->bmp->scaleX(), 1);
    EXPECT_EQ(o->shadow->scaleX(), 1);
    EXPECT_EQ(o->bmp->x(), 0);
    EXPECT_EQ(o->shadow->x(), 0);

    o->onDoubleTouch();
    EXPECT_TRUE(o->dir) << "a static object turns through flipHorizontal";
    EXPECT_FALSE(o->flipped) << "the facing is the scene's to keep";
}

TEST_F(StageObjectTest, AnimatedObjectTurnsBothSprites) {
    ObjectConfig entry = catalogEntry("Prawn");  // pickUpOffsetX 60
    auto o = place(entry);
    o->pickUp({500, 400}, true);
    // The width is read before turning. Prawn's offset of 60 gives width + 120 on both sprites.
    const double width = o->ani->bitmapContainer->width();
    o->onDoubleTouch();
    for (const auto* sprite : {o->ani.get(), o->aniShadow.get()}) {
        EXPECT_TRUE(sprite->dir);
        EXPECT_EQ(sprite->bitmapContainer->scaleX(), -1);
        EXPECT_EQ(sprite->bitmapContainer->x(), width + 120);
    }
    o->onDoubleTouch();
    for (const auto* sprite : {o->ani.get(), o->aniShadow.get()}) {
        EXPECT_FALSE(sprite->dir);
        EXPECT_EQ(sprite->bitmapContainer->x(), 0);
    }
}

TEST_F(StageObjectTest, TurningDisabledChangesNothing) {
    for (const char* name : {"Crab", "Rock 1"}) {
        SCOPED_TRACE(name);
        ObjectConfig entry = catalogEntry(name);
        entry.disableFlip = true;
        auto o = place(entry);
        o->pickUp({500, 400}, true);
        EXPECT_TRUE(o->flipDisabled);
        // With flipDisabled set, the double touch leaves the direction and scale unchanged for
        // both static and animated entries.
        o->onDoubleTouch();
        EXPECT_FALSE(o->dir);
        EXPECT_EQ(o->bmp->scaleX(), 1);
        if (o->ani) {
            EXPECT_FALSE(o->ani->dir);
            EXPECT_FALSE(o->aniShadow->dir);
        }
    }
}

TEST_F(StageObjectTest, DestroyEndsTimerSoundsFrameHandlerAndSprites) {
    auto o = place(catalogEntry("Crab"));
    o->pickUp({500, 400}, true);
    o->playVoiceOver();
    o->putDown({});
    ASSERT_TRUE(o->vo_soundChannel->isPlaying());
    ASSERT_TRUE(o->soundChannel->isPlaying());
    auto timer = o->timer;
    const std::string sheet = o->config.readSpriteSheetPath();
    // Full collections are counted before destroy to check that destroy runs at least five.
    const uint64_t collections = kit::fullCollectionCount();

    o->destroy();
    EXPECT_TRUE(o->destroyed);
    EXPECT_EQ(o->parent(), nullptr);
    EXPECT_FALSE(hasFrameHandler(*o));
    EXPECT_FALSE(timer->running());
    EXPECT_FALSE(o->vo_soundChannel->isPlaying()) << "the spoken name is cut off";
    EXPECT_FALSE(o->soundChannel->isPlaying());
    // destroy takes the sheet's sprite count back to 0.
    EXPECT_EQ(AppSettings::getInstance()->spriteCount[sheet], 0);
    EXPECT_EQ(animCount(*o), 0);
    EXPECT_GE(kit::fullCollectionCount() - collections, 5u);

    // Late callbacks do nothing.
    const auto sheetAfter = o->spriteSheet;
    o->poll();
    kit::Event enterFrame(kit::Event::ENTER_FRAME);
    o->this_onEnterFrame(enterFrame);
    jump(20000);
    EXPECT_EQ(o->spriteSheet, sheetAfter);
    EXPECT_FALSE(hasFrameHandler(*o));
}

TEST_F(StageObjectTest, DestroyLeavesTheCachedImageToOtherObjects) {
    const ObjectConfig entry = catalogEntry("Anchor");
    auto gone = takeAndPutDown(entry, {300, 300});
    auto kept = takeAndPutDown(entry, {600, 300});
    auto image = kept->bmp->bitmapData();
    // Both anchors show the one cached image, and destroying one runs exactly five full
    // collections and drops only its own reference.
    const uint64_t collections = kit::fullCollectionCount();

    gone->destroy();
    EXPECT_EQ(kit::fullCollectionCount() - collections, 5u);
    EXPECT_EQ(gone->bmp->bitmapData(), nullptr) << "the destroyed object lets go of it";
    ASSERT_TRUE(image->hasPixels());
    EXPECT_EQ(GraphicManager::getInstance()->loadGraphicCache.at(entry.assetPath), image);
    EXPECT_EQ(kept->bmp->bitmapData(), image);
    auto picture = scenetest::render(*layer);
    // The kept anchor still draws an area opaque at threshold 200.
    EXPECT_FALSE(scenetest::opaqueBox(*picture, 200).empty());
}

TEST_F(StageObjectTest, DestroyedFromItsOwnPutDownEventLeavesNothingRunning) {
    auto o = place(catalogEntry("Crab"));
    o->pickUp({500, 400}, true);
    // Destroys the object from its own PUT_DOWN listener, in the middle of putDown.
    o->addEventListener(wavelorn::AppEventType::PUT_DOWN, [&](kit::Event&) { o->destroy(); });
    std::weak_ptr<StageObject> watch = o;
    o->putDown({});
    EXPECT_TRUE(o->destroyed);
    EXPECT_EQ(o->parent(), nullptr);
    EXPECT_TRUE(o->timer == nullptr || !o->timer->running());
    EXPECT_FALSE(hasFrameHandler(*o));
    // The listener captures o by reference, so resetting o releases the last owner and frees the
    // object.
    o.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(StageObjectTest, DestroyedFromItsOwnPutDownEventWhenOnlyItsLayerHoldsIt) {
    // Only the layer owns the object. The listener holds a raw pointer and is registered with o as
    // its owner.
    StageObject* o = place(catalogEntry("Crab")).get();
    std::weak_ptr<StageObject> watch = o->self<StageObject>();
    o->pickUp({500, 400}, true);
    o->addEventListener(wavelorn::AppEventType::PUT_DOWN, o, [o](kit::Event&) { o->destroy(); });
    o->putDown({});
    EXPECT_TRUE(watch.expired()) << "gone once its put-down has finished";
    // 16000 ms passes the longest idle delay, 15000, so any timer still armed fires here.
    jump(16000);
}

TEST_F(StageObjectTest, DestroyedTwiceLeavesTheSheetsSharedFramesToTheOthers) {
    const ObjectConfig entry = catalogEntry("Crab");
    auto gone = takeAndPutDown(entry, {300, 300});
    auto kept = takeAndPutDown(entry, {600, 300});
    // After three frames both crabs show the same cached frame bitmap.
    step(3);
    auto shown = kept->bmp->bitmapData();
    ASSERT_EQ(gone->bmp->bitmapData(), shown) << "in step, both show one cached frame";

    gone->destroy();
    // A second destroy must not free the frame the other crab still shows.
    gone->destroy();
    EXPECT_TRUE(shown->hasPixels()) << "the other crab still shows it";
}

TEST_F(StageObjectTest, ObjectLetGoWithoutDestroyStopsItsTimer) {
    auto o = takeAndPutDown(catalogEntry("Crab"));
    auto timer = o->timer;
    // Removed from the layer and its last pointer dropped, without any destroy call.
    layer->removeChild(o);
    o.reset();
    EXPECT_FALSE(timer->running());
    // Passes the longest delay, so a timer that had kept running would fire here.
    jump(16000);
}

TEST_F(StageObjectTest, UnreadableDescriptionGivesOneTraceLineAndAStillObject) {
    scenetest::TempAssets assets;
    ObjectConfig entry = catalogEntry("Crab");
    // A description with no closing tag gives one trace naming its path, and the object stays
    // still.
    assets.writeText(entry.readSpriteSheetPath(), "<spritesheet path=\"object_crab.png\">");
    assets.copyGenerated(entry.soundPath);
    assets.copyGenerated(entry.voPath);
    auto o = takeAndPutDown(entry);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find(entry.readSpriteSheetPath()), std::string::npos) << traces[0];
    // 40 frames and a 16000 ms jump let the put-down play and an idle tick run. Neither adds a
    // trace or leaves a frame handler.
    step(40);
    jump(16000);
    EXPECT_FALSE(hasFrameHandler(*o));
    EXPECT_EQ(traces.size(), 1u) << "replays do not report it again";
    o->destroy();
}

}  // namespace
