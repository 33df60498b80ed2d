// The scene's construction and layout, its buttons and menu, its background and foreground
// layers, its music, and when it hears input.
#include "scene/Scene.h"

#include <any>
#include <cmath>
#include <exception>
#include <utility>

#include "foundation/AppEventTypes.h"
#include "foundation/ApplicationMain.h"
#include "foundation/Assets.h"
#include "foundation/Corvane_Event.h"
#include "kit/base/FrameLoop.h"
#include "kit/base/Trace.h"
#include "kit/display/Bitmap.h"
#include "kit/events/PointerEvents.h"
#include "kit/stage/Lib.h"
#include "kit/stage/Multitouch.h"
#include "kit/timing/Actuate.h"
#include "kit/timing/Ease.h"
#include "scene/Background.h"
#include "scene/Foreground.h"
#include "spritesheet/SpriteLoq.h"

namespace wavelorn {

// Points at the container of the most recently constructed scene. getScene returns null once that
// container is gone.
std::weak_ptr<kit::Sprite> Scene::lastSceneContainer_;

namespace {

constexpr const char* kPopSound = "assets/sounds/pop.wav";
constexpr const char* kMenuIcon = "assets/images/ui_Icon_Menu.png";
constexpr const char* kBackgroundIcon = "assets/images/ui_Icon_BG.png";
constexpr const char* kForegroundIcon = "assets/images/ui_Icon_FG.png";
constexpr const char* kSaveIcon = "assets/images/ui_Icon_Save.png";
constexpr const char* kClearIcon = "assets/images/ui_Icon_Clear.png";
constexpr const char* kHomeIcon = "assets/images/ui_Icon_Home.png";
constexpr const char* kCloseIcon = "assets/images/ui_Icon_Close.png";
constexpr const char* kForegroundBehavior = "ani1";
constexpr const char* kSheetFolder = "spritesheets";
// Passed to play as the loop count, so the music repeats that many times.
constexpr int kMusicLoops = 10000;
constexpr double kButtonMargin = 15;
constexpr double kToolbarY = 10;
constexpr double kMenuOpenSeconds = 0.5;
constexpr double kMenuCloseSeconds = 0.3;
constexpr uint32_t kMenuBlue = 0x0694B6;
// Before any stage exists, the device's size.
constexpr double kDeviceWidth = 1024;
constexpr double kDeviceHeight = 768;

// Prefers the root's stage and falls back to the application's stage. The result is null when
// neither exists.
kit::Stage* currentStage() {
    auto root = kit::Lib::current();
    if (root && root->stage()) return root->stage();
    return kit::Lib::stage();
}

// One ellipse value serves as both the corner width and the corner height.
std::shared_ptr<kit::Shape> roundRect(double x, double y, double w, double h, double ellipse,
                                      uint32_t color) {
    auto shape = kit::make<kit::Shape>();
    kit::Graphics& g = shape->graphics();
    g.clear();
    g.beginFill(color, 1);
    g.drawRoundRect(x, y, w, h, ellipse, ellipse);
    g.endFill();
    return shape;
}

std::shared_ptr<kit::Bitmap> icon(const char* id) {
    auto bitmap = kit::make<kit::Bitmap>(Assets::getBitmapData(id));
    bitmap->setSmoothing(true);
    return bitmap;
}

}  // namespace

// Both entry handlers hear the same event in registration order. onEntered records the input stage
// before onAdded calls initListeners. The touch-begin listener is a capture listener, so it hears
// presses before the scene's children do.
Scene::Scene() : appSettings(AppSettings::getInstance()), sound(nullptr), bmpmgr(nullptr) {
    setName("scene");
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &Scene::onEntered);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &Scene::onAdded);
    addEventListener(kit::Event::REMOVED_FROM_STAGE, this, &Scene::onRemoved);
    addEventListener(kit::TouchEvent::TOUCH_BEGIN, this, &Scene::swallowClosingPress, true);
    construct();
}

// Every stage listener bound to this scene goes, not only the input ones.
Scene::~Scene() {
    if (kit::Stage* s = inputStage()) s->removeEventListeners(this);
}

std::shared_ptr<kit::Sprite> Scene::getScene() {
    return lastSceneContainer_.lock();
}

// Does nothing when there is no root to hold the scene.
void Scene::main() {
    if (auto root = kit::Lib::current()) root->addChild(kit::make<Scene>());
}

// Child order sets drawing order: the background layer, the placed objects, the foreground, the
// toolbar, then the three buttons. The menu added later by buildMenu draws above all of them.
void Scene::construct() {
    sound = SoundManager::getInstance();
    bmpmgr = GraphicManager::getInstance();

    backgroundContainer = kit::make<kit::Sprite>();
    addChild(backgroundContainer);
    backgrounds.clear();
    f_backgrounds.clear();

    // Content is laid out in a band from x = width to x = 2 × width, so the scene is shifted left
    // by one width. With a stage 1024 wide the band spans 1024 to 2048 and shows at 0 to 1024.
    kit::Stage* s = currentStage();
    bandLeft_ = s ? s->stageWidth() : kDeviceWidth;
    bandHeight_ = s ? s->stageHeight() : kDeviceHeight;
    setX(-bandLeft_);

    sceneContainer = kit::make<kit::Sprite>();
    sceneContainer->setName("sceneContainer");
    hitArea_ = kit::make<kit::Shape>();
    hitArea_->setName("scrollBG");
    // Fully transparent, but it fills the band so a press anywhere in it lands on sceneContainer.
    drawBand(hitArea_->graphics(), 0xFFFFFF, 0);
    sceneContainer->addChild(hitArea_);
    lastSceneContainer_ = sceneContainer;

    // After onRemoved, which the constructor registered: the input goes before the picture.
    addEventListener(kit::Event::REMOVED_FROM_STAGE, this, &Scene::cleanUp);
    addChild(sceneContainer);

    f_backgroundContainer = kit::make<kit::Sprite>();
    f_backgroundContainer->setMouseEnabled(false);
    f_backgroundContainer->setMouseChildren(false);
    addChild(f_backgroundContainer);

    toolbar = kit::make<ToolBar>();
    toolbar->addEventListener(AppEventType::ON_OBJECT_DOWN, this, &Scene::onObjectDown);
    addChild(toolbar);

    menuButt = addChild(kit::make<kit::Sprite>());
    changeBackgroundButt = addChild(kit::make<kit::Sprite>());
    changeForegroundButt = addChild(kit::make<kit::Sprite>());

    touchHash.clear();
}

// The band's width equals its left offset, which is the visible width.
void Scene::drawBand(kit::Graphics& g, uint32_t color, double alpha) const {
    g.clear();
    g.beginFill(color, alpha);
    g.drawRect(bandLeft_, 0, bandLeft_, bandHeight_);
    g.endFill();
}

// Both shapes follow the current band; the dimming shape exists only once buildMenu has run.
void Scene::layoutBand() {
    if (hitArea_) drawBand(hitArea_->graphics(), 0xFFFFFF, 0);
    if (blanker_) drawBand(blanker_->graphics(), 0x000000, 0.65);
}

// ---------------------------------------------------------------------------------------------
// Content

void Scene::addBackgrounds(const std::vector<BackgroundConfig>& list) {
    // Only the first entry of this call is shown, and the index restarts at 0 even when earlier
    // entries exist. resize then places the layers in the band.
    backgroundIndex = 0;
    backgrounds.insert(backgrounds.end(), list.begin(), list.end());
    if (list.empty()) {
        kit::trace("the scene was given no background");
    } else {
        backgroundContainer->addChild(kit::make<Background>(list.front()));
    }
    resize();
}

// Only stores the path; playSound loads it.
void Scene::addMusic(const std::string& soundPath) {
    _soundPath = soundPath;
}

// The toolbar and the three buttons already exist from construct. Each call adds another icon and
// press listener to each button and builds another menu.
void Scene::addObjects(const std::vector<ObjectConfig>& list) {
    toolbar->reset();

    menuButt->addChild(icon(kMenuIcon));
    menuButt->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &Scene::openMenu);
    changeBackgroundButt->addChild(icon(kBackgroundIcon));
    changeBackgroundButt->addEventListener(kit::MouseEvent::MOUSE_DOWN, this,
                                           &Scene::changeBackgroundButton);
    changeForegroundButt->addChild(icon(kForegroundIcon));
    changeForegroundButt->addEventListener(kit::MouseEvent::MOUSE_DOWN, this,
                                           &Scene::changeForegroundButton);

    buildMenu();
    toolbar->addObjects(list);
}

std::shared_ptr<kit::Sprite> Scene::makeButton(const char* iconId,
                                               void (Scene::*handler)(kit::Event&)) {
    auto button = kit::make<kit::Sprite>();
    button->addChild(icon(iconId));
    button->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, handler);
    return button;
}

// The menu starts hidden and takes no presses; openMenu enables it.
void Scene::buildMenu() {
    inAppMenuContainer = kit::make<kit::Sprite>();
    inAppMenuContainer->setMouseChildren(false);
    inAppMenuContainer->setMouseEnabled(false);
    inAppMenuContainer->setVisible(false);

    // The dimming takes presses itself, so that a press on it closes the menu and nothing
    // beneath hears it.
    blankerContainer_ = kit::make<kit::Sprite>();
    blankerContainer_->setName("blankerContainer");
    blankerContainer_->setMouseEnabled(true);
    blanker_ = kit::make<kit::Shape>();
    drawBand(blanker_->graphics(), 0x000000, 0.65);
    blankerContainer_->addChild(blanker_);
    blankerContainer_->setAlpha(0);
    blankerContainer_->setVisible(false);
    blankerContainer_->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &Scene::closeButtClick);
    inAppMenuContainer->addChild(blankerContainer_);

    inAppMenu_ = kit::make<kit::Sprite>();
    inAppMenu_->setName("inAppMenu");
    // A white 320 × 130 panel with a blue panel inset 10 pixels on every side.
    inAppMenu_->addChild(roundRect(0, 0, 320, 130, 30, 0xFFFFFF));
    inAppMenu_->addChild(roundRect(10, 10, 300, 110, 20, kMenuBlue));
    inAppMenuContainer->addChild(inAppMenu_);
    addChild(inAppMenuContainer);

    saveButt = makeButton(kSaveIcon, &Scene::showSavingDialogue);
    saveButt->setX(25);
    saveButt->setY(25);
    inAppMenu_->addChild(saveButt);
    clearButt = makeButton(kClearIcon, &Scene::clearScreen);
    clearButt->setX(120);
    clearButt->setY(25);
    inAppMenu_->addChild(clearButt);
    backButt = makeButton(kHomeIcon, &Scene::backToHome);
    backButt->setX(215);
    backButt->setY(25);
    inAppMenu_->addChild(backButt);
    buildSavingPanel(*inAppMenu_);

    closeButt = makeButton(kCloseIcon, &Scene::closeButtClick);
    const auto closeIcon = closeButt->getChildAt(0);
    // The icon's centre 5 pixels inside the panel's top-right corner.
    closeButt->setX(inAppMenu_->width() - closeIcon->width() * 0.5 - 5);
    closeButt->setY(5 - closeIcon->height() * 0.5);
    inAppMenu_->addChild(closeButt);

    kit::Stage* s = stage() ? stage() : currentStage();
    const double w = s ? s->stageWidth() : kDeviceWidth;
    const double h = s ? s->stageHeight() : kDeviceHeight;
    // This centres vertically and centres within the band, not at the screen's left. With w 1024,
    // h 768 and a 320 × 130 panel, it gives y 319 and x 1376, the open position.
    auto centre = [&] {
        inAppMenu_->setY((h - inAppMenu_->height()) * 0.5);
        inAppMenu_->setX(w + (w - inAppMenu_->width()) * 0.5);
    };
    centre();
    inAppMenuStartY = inAppMenu_->y();
    inAppMenuStartX = inAppMenu_->x();
    // Collapsed, the panel measures nothing and lands on the centre of the visible band.
    inAppMenu_->setScaleX(0);
    inAppMenu_->setScaleY(0);
    // At scale 0 the same stage gives y 384 and x 1536, the point the menu grows from and shrinks
    // back to.
    centre();
    inAppMenuEndY = inAppMenu_->y();
    inAppMenuEndX = inAppMenu_->x();
}

// ---------------------------------------------------------------------------------------------
// Layout

void Scene::setSize(double width, double height) {
    // Forces a uniform scale. A zero or non-finite scale falls back to 1, so the division cannot
    // blow up. A 2048 × 1536 size at scale 2 lays out as 1024 × 768.
    setScaleX(scaleY());
    const double scale = scaleY() != 0 && std::isfinite(scaleY()) ? scaleY() : 1;
    const double w = width / scale;
    const double h = height / scale;

    backgroundContainer->setX(w);
    f_backgroundContainer->setX(w);

    toolbar->setWidth(w);
    const auto band = toolbar->getChildByName("bg");
    // Centres the toolbar's "bg" child within the band. For example, w 1024 and a band 800 wide
    // give x 1136. Without that child the toolbar starts at the band's middle.
    toolbar->setX(w + (w - (band ? band->width() : 0)) * 0.5);
    toolbar->setY(kToolbarY);

    // The menu button sits bottom-left, the background button bottom-right, and the foreground
    // button to its left, each 15 pixels from the edges.
    menuButt->setY(h - menuButt->height() - kButtonMargin);
    menuButt->setX(w + kButtonMargin);
    changeBackgroundButt->setY(h - changeBackgroundButt->height() - kButtonMargin);
    changeBackgroundButt->setX((w - changeBackgroundButt->width() - kButtonMargin) + w);
    changeForegroundButt->setY(h - changeForegroundButt->height() - kButtonMargin);
    changeForegroundButt->setX(changeBackgroundButt->x() - changeForegroundButt->width() -
                               kButtonMargin);

    // Stored only after the children are placed; the hit area and dimming are then redrawn to the
    // new band.
    bandLeft_ = w;
    bandHeight_ = h;
    layoutBand();
}

void Scene::resize() {
    kit::Stage* s = stage() ? stage() : currentStage();
    // Without any stage nothing is laid out.
    if (!s) return;
    setSize(s->stageWidth(), s->stageHeight());
}

void Scene::stage_onResize(kit::Event&) {
    resize();
}

// Tweens paused while the app is inactive resume here.
void Scene::stage_onActivate(kit::Event&) {
    kit::Actuate::resumeAll();
}

void Scene::stage_onDeactivate(kit::Event&) {
    kit::Actuate::pauseAll();
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving the stage; input

void Scene::onEntered(kit::Event&) {
    onStage_ = true;
    kit::Stage* s = stage();
    // A different stage means the old one's listeners for this scene all go before the new stage
    // is recorded.
    if (s && inputStage() != s) {
        if (kit::Stage* old = inputStage()) old->removeEventListeners(this);
        stage_ = s->weak_from_this();
    }
    if (s) {
        // Removed first so repeated entries leave one resize listener.
        s->removeEventListener(kit::Event::RESIZE, this, &Scene::stage_onResize);
        s->addEventListener(kit::Event::RESIZE, this, &Scene::stage_onResize);
    }
    initListeners();
}

// Runs on the first entry only, because it removes itself. Both indexes at -1 advance to 0, so
// each layer is rebuilt with its first entry.
void Scene::onAdded(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &Scene::onAdded);
    initListeners();
    backgroundIndex = -1;
    f_backgroundIndex = -1;
    changeBackground();
    changeForeground();
}

void Scene::onRemoved(kit::Event&) {
    // From here on the scene hears nothing: the clean-up that follows closes the menu, and
    // closing the menu must not give the input back to a scene that is leaving.
    onStage_ = false;
    // Music stops with the scene's departure.
    if (inGameSoundChannel) inGameSoundChannel->stop();
    removeListeners();
    unfollowAllFingers();
    // The scene will not hear the release of a press that is down now.
    isDown = false;
    // A pending closing press is forgotten with the departure.
    closingPress_.reset();
    if (kit::Stage* s = inputStage())
        s->removeEventListener(kit::Event::RESIZE, this, &Scene::stage_onResize);
}

// Registered after onRemoved, so input is already off when the objects go.
void Scene::cleanUp(kit::Event&) {
    clearStageObjects();
}

kit::Stage* Scene::inputStage() const {
    auto s = stage_.lock();
    // Null once the recorded stage no longer exists.
    return s ? dynamic_cast<kit::Stage*>(s.get()) : nullptr;
}

// The touch flag is refreshed on every call, even when the call returns early. The listening flag
// keeps a second call from registering twice.
void Scene::initListeners() {
    mMultiTouch = kit::Multitouch::supportsTouchEvents();
    if (!onStage_ || listening_) return;
    kit::Stage* s = inputStage();
    if (!s) return;
    if (mMultiTouch) {
        kit::Multitouch::setInputMode(kit::MultitouchInputMode::TOUCH_POINT);
        s->addEventListener(kit::TouchEvent::TOUCH_BEGIN, this, &Scene::onDown);
    } else {
        sceneContainer->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &Scene::onDown);
        // Heard on the stage, as a finger's are: a drag let go beyond the scene's content
        // (outside the window) still ends.
        s->addEventListener(kit::MouseEvent::MOUSE_MOVE, this, &Scene::onMove);
        s->addEventListener(kit::MouseEvent::MOUSE_UP, this, &Scene::onUp);
    }
    // Records which set was registered, so removeListeners takes away that same set even if touch
    // support changes later.
    listeningTouch_ = mMultiTouch;
    listening_ = true;
}

void Scene::removeListeners() {
    // Does nothing when not listening, so it can be called repeatedly.
    if (!listening_) return;
    listening_ = false;
    kit::Stage* s = inputStage();
    if (listeningTouch_) {
        if (s) s->removeEventListener(kit::TouchEvent::TOUCH_BEGIN, this, &Scene::onDown);
    } else {
        // The container's listener is removed even when the stage is already gone.
        sceneContainer->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &Scene::onDown);
        if (s) {
            s->removeEventListener(kit::MouseEvent::MOUSE_MOVE, this, &Scene::onMove);
            s->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &Scene::onUp);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Menu

void Scene::playButtonSound() {
    sound->playSound(kPopSound);
}

// stopPropagation keeps the press from reaching the button's ancestors. Scene input stops while
// the menu is open. Without a menu the listeners stay removed until closeMenu runs.
void Scene::openMenu(kit::Event& event) {
    event.stopPropagation();
    playButtonSound();
    removeListeners();
    letGoOfHeldObjects();
    if (!inAppMenuContainer) return;
    inAppMenuContainer->setMouseChildren(true);
    inAppMenuContainer->setMouseEnabled(true);
    inAppMenuContainer->setVisible(true);
    blankerContainer_->setVisible(true);
    kit::Actuate::tween(blankerContainer_, kMenuOpenSeconds, {.alpha = 1});
    // Grows the panel from its collapsed point to its open position and full size.
    kit::Actuate::tween(inAppMenu_, kMenuOpenSeconds,
                        {.x = inAppMenuStartX, .y = inAppMenuStartY, .scaleX = 1, .scaleY = 1})
        ->ease(kit::Elastic::easeOut);
}

// The menu stops taking presses at once, before its closing tween. initListeners gives input back
// only while the scene is on the stage.
void Scene::closeMenu() {
    if (inAppMenuContainer) {
        inAppMenuContainer->setMouseChildren(false);
        inAppMenuContainer->setMouseEnabled(false);
    }
    initListeners();
    if (!inAppMenuContainer) return;
    kit::Actuate::tween(inAppMenu_, kMenuCloseSeconds,
                        {.x = inAppMenuEndX, .y = inAppMenuEndY, .scaleX = 0, .scaleY = 0})
        ->ease(kit::Expo::easeOut);
    kit::Actuate::tween(blankerContainer_, kMenuCloseSeconds, {.alpha = 0})
        ->onComplete([life = lifeToken(), this] {
            // The blanker is hidden only at the tween's end and only if the scene still exists.
            if (!life.expired()) hideBlanker();
        });
}

void Scene::hideBlanker() {
    if (blankerContainer_) blankerContainer_->setVisible(false);
    if (inAppMenuContainer) inAppMenuContainer->setVisible(false);
}

void Scene::closeButtClick(kit::Event& event) {
    event.stopPropagation();
    // With touch events the same finger's "touchBegin" follows this press, once the menu no
    // longer takes presses; it belongs to the menu and must reach nothing beneath it.
    if (auto* press = dynamic_cast<kit::MouseEvent*>(&event); press && mMultiTouch) {
        closingPress_ =
            ClosingPress{press->stageX, press->stageY, kit::FrameLoop::instance().frameCount()};
    }
    playButtonSound();
    closeMenu();
}

// clearStageObjects already closes the menu; the call after it starts the same closing tweens
// again.
void Scene::clearScreen(kit::Event&) {
    playButtonSound();
    clearStageObjects();
    closeMenu();
}

void Scene::clearStageObjects() {
    bmpmgr->empty();
    // The finger map is emptied along with the objects.
    touchHash = {};
    // The hit area at index 0 stays; every placed object above it goes.
    const int n = sceneContainer->numChildren();
    // Each pass reads index 1, because removing a child shifts the next one down. With the hit
    // area and 3 objects, n is 4 and three passes remove all three. A destroyed object that
    // removed itself is not removed again.
    for (int i = 1; i < n; ++i) {
        auto child = sceneContainer->getChildAt(1);
        if (!child) break;
        if (auto object = std::dynamic_pointer_cast<StageObject>(child)) object->destroy();
        if (sceneContainer->getChildAt(1) == child) sceneContainer->removeChild(child);
    }
    closeMenu();
}

void Scene::backToHome(kit::Event&) {
    // The main class may drop the scene while it hears "exitApp".
    auto keepAlive = self();
    // Both indexes go to -1, so the next change shows entry 0.
    backgroundIndex = -1;
    f_backgroundIndex = -1;
    playButtonSound();
    clearStageObjects();
    closeMenu();
    Corvane_Event exit(AppEventType::EXIT_APP);
    // Dispatched last, after the objects are cleared and the menu is closing.
    dispatchEvent(exit);
}

// ---------------------------------------------------------------------------------------------
// Backgrounds and foregrounds

void Scene::changeBackgroundButton(kit::Event& event) {
    event.stopPropagation();
    changeBackground();
    playButtonSound();
}

// The index wraps: with 3 backgrounds, index 2 goes to 3 and then to 0. An empty list returns with
// the index at 0. When index 0 holds no Background, the new picture is inserted directly.
void Scene::changeBackground() {
    backgroundIndex += 1;
    if (static_cast<int>(backgrounds.size()) <= backgroundIndex) backgroundIndex = 0;
    if (backgrounds.empty()) return;
    auto current = std::dynamic_pointer_cast<Background>(backgroundContainer->getChildAt(0));
    if (!current) {
        backgroundContainer->addChildAt(kit::make<Background>(backgrounds[backgroundIndex]), 0);
        return;
    }
    // The old picture is freed before the next one is loaded: the swap happens in showNewBG,
    // which "destroyed" runs before destroy returns.
    current->addEventListener(AppEventType::DESTROYED, this, &Scene::showNewBG);
    current->destroy();
}

// Removes the old layer by position, then adds the entry chosen by changeBackground if it is in
// range.
void Scene::showNewBG(kit::Event&) {
    backgroundContainer->removeChildAt(0);
    if (backgroundIndex >= 0 && backgroundIndex < static_cast<int>(backgrounds.size())) {
        backgroundContainer->addChild(kit::make<Background>(backgrounds[backgroundIndex]));
    }
}

void Scene::changeForegroundButton(kit::Event& event) {
    event.stopPropagation();
    changeForeground();
    playButtonSound();
}

void Scene::removeForegroundFrameHandler() {
    removeEventListener(kit::Event::ENTER_FRAME, this, &Scene::this_onEnterFrame);
}

// Wraps like the background index. The old child is destroyed according to its type; a plain
// placeholder sprite is only removed.
void Scene::changeForeground() {
    f_backgroundIndex += 1;
    if (static_cast<int>(f_backgrounds.size()) <= f_backgroundIndex) f_backgroundIndex = 0;
    if (f_backgrounds.empty()) return;

    if (f_backgroundContainer->numChildren() > 0) {
        auto child = f_backgroundContainer->getChildAt(0);
        if (auto foreground = std::dynamic_pointer_cast<Foreground>(child)) {
            foreground->destroy();
        } else if (auto animated = std::dynamic_pointer_cast<AnimatedSprite>(child)) {
            animated->destroy();
            // Its frame handler would go on advancing a destroyed sprite.
            if (animated == ani) {
                removeForegroundFrameHandler();
                ani = nullptr;
            }
        }
        // Removed here directly: no listener is attached to the layer's "destroyed" event.
        f_backgroundContainer->removeChild(child);
    }

    const BackgroundConfig& entry = f_backgrounds[f_backgroundIndex];
    // An entry with an image path takes precedence over a sprite-sheet path.
    if (!entry.assetPath.empty()) {
        f_backgroundContainer->addChild(kit::make<Foreground>(entry));
        return;
    }
    if (const std::string& path = entry.readSpriteSheetPath(); !path.empty()) {
        std::shared_ptr<SpriteSheet> sheet;
        std::any text = ApplicationMain::getAsset(path);
        // The cast yields null when the asset is missing or is not text.
        if (const auto* description = std::any_cast<std::string>(&text)) {
            try {
                sheet = SpriteLoq::parse(*description, kSheetFolder);
            } catch (const std::exception& e) {
                kit::trace("the foreground \"" + path + "\" cannot be read: " + e.what());
            }
        } else {
            kit::trace("the foreground \"" + path + "\" cannot be found");
        }
        if (sheet) {
            ani = kit::make<AnimatedSprite>(sheet);
            ani->setX(0);
            ani->setY(0);
            f_backgroundContainer->addChild(ani);
            ani->showBehavior(kForegroundBehavior);
            // Shows the first frame at once and takes the baseline time for the first frame step.
            ani->update(0);
            previousTime = kit::Lib::getTimer();
            // Removed first so exactly one frame handler runs.
            removeForegroundFrameHandler();
            addEventListener(kit::Event::ENTER_FRAME, this, &Scene::this_onEnterFrame);
            return;
        }
    }
    // The layer always holds one child once a list exists.
    f_backgroundContainer->addChild(kit::make<kit::Sprite>());
}

// Advances the animation by the milliseconds since the last frame: with previousTime 1000 and now
// 1016 it advances 16. A finished behaviour restarts from a fresh baseline, so the animation
// loops.
void Scene::this_onEnterFrame(kit::Event&) {
    if (!ani) {
        removeForegroundFrameHandler();
        return;
    }
    const int now = kit::Lib::getTimer();
    ani->update(now - previousTime);
    previousTime = now;
    if (ani->animComplete) {
        removeForegroundFrameHandler();
        ani->showBehavior(kForegroundBehavior);
        ani->update(0);
        previousTime = kit::Lib::getTimer();
        addEventListener(kit::Event::ENTER_FRAME, this, &Scene::this_onEnterFrame);
    }
}

// The first entry is shown only when it names an image; otherwise a placeholder holds the slot
// until changeForeground runs. A call with exactly one entry hides the foreground button and takes
// its press listener away.
void Scene::addForegrounds(const std::vector<BackgroundConfig>& list) {
    f_backgroundIndex = 0;
    f_backgrounds.insert(f_backgrounds.end(), list.begin(), list.end());
    if (!f_backgrounds.empty() && !f_backgrounds.front().assetPath.empty()) {
        f_backgroundContainer->addChild(kit::make<Foreground>(f_backgrounds.front()));
    } else {
        f_backgroundContainer->addChild(kit::make<kit::Sprite>());
    }
    if (list.size() == 1) {
        changeForegroundButt->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this,
                                                  &Scene::changeForegroundButton);
        changeForegroundButt->setAlpha(0);
        changeForegroundButt->setMouseEnabled(false);
    }
    resize();
}

// ---------------------------------------------------------------------------------------------
// Music

void Scene::playSound() {
    // Any previous music stops first, so a missing sound leaves nothing playing.
    if (inGameSoundChannel) inGameSoundChannel->stop();
    inGameSound = Assets::getSound(_soundPath);
    if (!inGameSound) return;
    inGameSoundChannel = inGameSound->play(0, kMusicLoops);
}

}  // namespace wavelorn
