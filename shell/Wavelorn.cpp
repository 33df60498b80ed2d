/*
 * Starts the app and moves it between its screens. main adds one Wavelorn to the root container.
 * The constructor sets up the stage, builds the scene, home and cross-promotion screens, wires
 * their events and raises the splash. A per-frame handler then steps the splash animation. On the
 * second frame it fills the scene and prepares audio; once the clock passes the splash's end it
 * removes the listener and the splash, and shows the home screen with its music. After that, each
 * screen change is an event handler that takes one screen off and puts another on.
 */
#include "shell/Wavelorn.h"

#include <any>
#include <string>

#include "foundation/AppEventTypes.h"
#include "foundation/ApplicationMain.h"
#include "foundation/Assets.h"
#include "foundation/Catalog.h"
#include "kit/base/Error.h"
#include "kit/base/Trace.h"
#include "kit/display/Stage.h"
#include "kit/media/SoundSystem.h"
#include "kit/stage/Lib.h"
#include "kit/xml/XmlError.h"
#include "spritesheet/SpriteLoq.h"

namespace wavelorn {

namespace {

// The stage as the root container reaches it.
kit::Stage* rootStage() {
    // Every stage lookup here goes through the root container. Before a root exists, the sizes
    // read 0 and the stage setup is skipped instead of failing.
    auto root = kit::Lib::current();
    return root ? root->stage() : nullptr;
}

int stageWidth() {
    const kit::Stage* stage = rootStage();
    return stage ? stage->stageWidth() : 0;
}

int stageHeight() {
    const kit::Stage* stage = rootStage();
    return stage ? stage->stageHeight() : 0;
}

}  // namespace

void Wavelorn::main() {
    auto root = kit::Lib::current();
    // Without a root there is nothing to attach to, so start-up fails with a kit error.
    if (!root) throw kit::Error("the stage has not been created");
    root->addChild(kit::make<Wavelorn>());
}

kit::ClassRegistry::ClassInfo Wavelorn::classInfo() {
    kit::ClassRegistry::ClassInfo info;
    info.name = "Wavelorn";
    // The registry's arguments are ignored, and the empty std::any is the call's result.
    info.statics.emplace_back("main", [](const kit::ClassRegistry::Args&) -> std::any {
        main();
        return {};
    });
    return info;
}

Wavelorn::Wavelorn() {
    appSettings = AppSettings::getInstance();
    appSettings->appName = APP_NAME;
    initialize();
    construct();
}

void Wavelorn::initialize() {
    if (kit::Stage* stage = rootStage()) {
        stage->setAlign(kit::StageAlign::TOP_LEFT);
        stage->setScaleMode(kit::StageScaleMode::NO_SCALE);
    }
}

void Wavelorn::construct() {
    sound = SoundManager::getInstance();
    bmpmgr = GraphicManager::getInstance();

    // Each screen is made only here. Later changes just add and remove these same objects, so each
    // listener below is registered once for the whole run.
    scene = kit::make<Scene>();
    scene->addEventListener(AppEventType::EXIT_APP, this, &Wavelorn::exitAppListener);

    homeScreen = kit::make<HomeScreen>();
    homeScreen->addEventListener(AppEventType::SHOW_MORE_APPS, this, &Wavelorn::showMoreApps);
    homeScreen->addEventListener(AppEventType::START_GAME, this, &Wavelorn::startGame);

    promoScreen = kit::make<PromoScreen>();
    promoScreen->addEventListener(AppEventType::EXIT_PROMO_SCREEN, this,
                                  &Wavelorn::exitPromoListener);

    createSplash();
}

void Wavelorn::fillScene() {
    if (sceneFilled_) return;
    // The flag is set before the filling starts, so a later call cannot fill the scene twice, even
    // if this filling throws.
    sceneFilled_ = true;
    scene->addBackgrounds(Catalog::backgrounds());
    scene->addMusic(Catalog::MUSIC);
    scene->addObjects(Catalog::objects());
}

void Wavelorn::createSplash() {
    splashContainer = kit::make<kit::Sprite>();
    const int width = stageWidth();
    const int height = stageHeight();

    auto backdrop = kit::make<kit::Shape>();
    backdrop->graphics().clear();
    backdrop->graphics().beginFill(SPLASH_COLOR, 1.0);
    // The backdrop takes the stage size at the moment it is made; with no stage it is 0 by 0.
    backdrop->graphics().drawRect(0, 0, width, height);
    backdrop->graphics().endFill();
    splashContainer->addChild(backdrop);

    // A splash that cannot be read leaves the backdrop alone on the screen for its three
    // seconds; the app goes on.
    const std::any description = ApplicationMain::getAsset(SPLASH_DESCRIPTION);
    if (const auto* text = std::any_cast<std::string>(&description)) {
        try {
            ani = kit::make<AnimatedSprite>(SpriteLoq::parse(*text, SPLASH_FOLDER));
        } catch (const kit::xml::XmlError& error) {
            kit::trace(std::string("The splash cannot be read: ") + error.what());
        }
    } else {
        kit::trace(std::string("The splash is missing: ") + SPLASH_DESCRIPTION);
    }
    if (ani) {
        // On a 320 by 480 stage, the 190 by 111 box lands at (65, 184.5).
        ani->setX((width - SPLASH_BOX_WIDTH) * 0.5);
        ani->setY((height - SPLASH_BOX_HEIGHT) * 0.5);
        splashContainer->addChild(ani);
    }
    // The container goes on the screen even when there is no animation, so the backdrop shows
    // alone.
    addChild(splashContainer);
    if (ani) {
        ani->showBehavior(SPLASH_BEHAVIOR);
        // Stepping by zero milliseconds sets the behavior's starting picture without advancing it.
        ani->update(0);
    }

    // The clock is read after the splash is built, so the first frame's step counts only the time
    // since then.
    previousTime = kit::Lib::getTimer();
    addEventListener(kit::Event::ENTER_FRAME, this, &Wavelorn::this_onEnterFrame);
}

void Wavelorn::this_onEnterFrame(kit::Event&) {
    const int now = kit::Lib::getTimer();
    if (ani) ani->update(now - previousTime);
    previousTime = now;
    // The first frame's picture is shown after this handler: what can wait for it is done on
    // the next frame, the scene's content and the audio device that the home music needs.
    if (++splashFrames_ == 2) {
        fillScene();
        kit::SoundSystem::prepare();
    }
    // The clock counts from the start of the process, so time spent starting up is taken from the
    // splash. If start-up takes 1200 ms, about 1800 ms of splash remain.
    if (now <= SPLASH_END_MS) return;

    // The listener is removed first, so this tear-down runs once.
    removeEventListener(kit::Event::ENTER_FRAME, this, &Wavelorn::this_onEnterFrame);
    if (splashContainer) {
        while (splashContainer->numChildren() > 0) splashContainer->removeChildAt(0);
        removeChild(splashContainer);
    }
    ani = nullptr;
    fillScene();
    bmpmgr->empty();
    // Only the first showing, straight after the splash, drops its elements in. Returns from the
    // scene or the cross-promotion screen use the default of false.
    createHomeScreen(true);
    playIntro();
}

void Wavelorn::createHomeScreen(bool animate) {
    // Removing before adding puts the home screen back on top and lets it set itself up again,
    // even when it was already shown.
    if (contains(homeScreen)) removeChild(homeScreen);
    homeScreen->animate = animate;
    homeScreen->initListeners();
    homeScreen->setName(HOME_SCREEN_NAME);
    addChild(homeScreen);
}

void Wavelorn::removeHomeScreen() {
    removeChild(homeScreen);
}

void Wavelorn::playIntro() {
    if (introSoundChannel) introSoundChannel->stop();
    introSound = Assets::getSound(HOME_MUSIC);
    // An id that the manifest does not serve has no sound; the lookup has said so.
    if (introSound) introSoundChannel = introSound->play(0, HOME_MUSIC_LOOPS);
}

void Wavelorn::startGame(kit::Event&) {
    removeHomeScreen();
    if (introSoundChannel) introSoundChannel->stop();
    // The scene is sized to the stage each time a game starts.
    scene->setSize(double(stageWidth()), double(stageHeight()));
    kit::Lib::current()->addChild(scene);
    scene->playSound();
}

void Wavelorn::exitAppListener(kit::Event&) {
    kit::Lib::current()->removeChild(scene);
    createHomeScreen();
    // Coming back from the scene restarts the home music, which startGame had stopped.
    playIntro();
}

void Wavelorn::showMoreApps(kit::Event&) {
    removeHomeScreen();
    SoundManager::getInstance()->playSound(TO_PROMOTION_SOUND);
    promoScreen->initListeners();
    kit::Lib::current()->addChild(promoScreen);
}

void Wavelorn::exitPromoListener(kit::Event&) {
    // The home music is not touched here: it went on looping while the cross-promotion screen was
    // shown.
    kit::Lib::current()->removeChild(promoScreen);
    createHomeScreen();
}

}  // namespace wavelorn
