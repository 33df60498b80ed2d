// The main class: the splash and its end, the screens it switches between and the music it
// plays, driven through the screens' own events on the headless stage.
#include "shell/Wavelorn.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/Corvane_Event.h"
#include "foundation/GraphicManager.h"
#include "kit/base/Clock.h"
#include "kit/base/FrameLoop.h"
#include "kit/display/Stage.h"
#include "kit/render/FrameComposer.h"
#include "kit/stage/Lib.h"

namespace {

using shelltest::AppFixture;
using wavelorn::Wavelorn;

// The size check keeps the start of the comparison from falling below zero when `tail` is longer
// than `text`.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The stage's colour at a point, as the window would show it.
uint32_t shownAt(int x, int y) {
    // Invalidates everything so no region is skipped, composes the whole stage, and reads the
    // 32-bit pixel at (x, y) through the stride. The top byte is masked off so only the low 24
    // colour bits are compared.
    kit::FrameComposer& composer = kit::Lib::composer();
    composer.invalidateAll();
    composer.compose(*kit::Lib::stage());
    const uint8_t* row = composer.pixels() + y * composer.stride();
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// Runs one frame with the kit's clock at `ms`.
void frameAt(int64_t ms) {
    // Takes an absolute time: the clock moves by the difference from its current value before a
    // single frame runs.
    kit::Clock::advance(ms - kit::Clock::nowMs());
    kit::FrameLoop::instance().runFrame();
}

void dispatchOn(kit::EventDispatcher& screen, const char* type) {
    // Raises `type` on the screen itself, which is how these tests drive the main class between
    // screens.
    wavelorn::Corvane_Event event(type);
    screen.dispatchEvent(event);
}

class MainClass : public AppFixture {};

TEST_F(MainClass, StartsOnTheSplashAndFillsTheSceneOnceItsFirstPictureIsUp) {
    // The stage is given a different align and scale mode first, so the test can see start() reset
    // them to top-left and no scaling.
    kit::Lib::stage()->setAlign("B");
    kit::Lib::stage()->setScaleMode("showAll");
    start();
    EXPECT_EQ(kit::Lib::stage()->align(), kit::StageAlign::TOP_LEFT);
    EXPECT_EQ(kit::Lib::stage()->scaleMode(), kit::StageScaleMode::NO_SCALE);
    EXPECT_EQ(app->appSettings->appName, "Wavelorn");

    ASSERT_EQ(app->numChildren(), 1);
    EXPECT_EQ(app->getChildAt(0), app->splashContainer);
    ASSERT_EQ(app->splashContainer->numChildren(), 2);
    EXPECT_NE(std::dynamic_pointer_cast<kit::Shape>(app->splashContainer->getChildAt(0)), nullptr);
    EXPECT_EQ(app->splashContainer->getChildAt(1), app->ani);
    EXPECT_DOUBLE_EQ(app->ani->x(), 417);
    EXPECT_DOUBLE_EQ(app->ani->y(), 328.5);
    // The first frame shows before any frame has run.
    ASSERT_NE(app->ani->bitmap, nullptr);
    EXPECT_NE(app->ani->bitmap->bitmapData(), nullptr);
    // Opposite corners show the same colour, so the backdrop covers the whole stage behind the
    // splash.
    EXPECT_EQ(shownAt(5, 5), 0x7DB61Bu);
    EXPECT_EQ(shownAt(1018, 762), 0x7DB61Bu);
    EXPECT_TRUE(app->hasEventListener(kit::Event::ENTER_FRAME));

    // The scene gets its content on the splash's second frame, once the first is shown.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const bool filled = frame == 2;
        EXPECT_EQ(app->scene->backgrounds.size(), filled ? 5u : 0u);
        EXPECT_EQ(app->scene->toolbar->objects.size(), filled ? 63u : 0u);
        EXPECT_EQ(app->scene->_soundPath, filled ? "assets/music/ocean.mp3" : "");
        step();
    }
    EXPECT_EQ(app->scene->backgrounds.size(), 5u) << "once";
    // The scene is filled but not shown: no screen is on the stage and no home music starts during
    // the splash.
    EXPECT_EQ(app->scene->stage(), nullptr);
    EXPECT_EQ(app->homeScreen->stage(), nullptr);
    EXPECT_EQ(app->promoScreen->stage(), nullptr);
    EXPECT_EQ(app->introSoundChannel, nullptr);
}

struct SplashEndCase {
    const char* what;
    int64_t startMs;              // the kit's clock when the app is made
    std::vector<int64_t> frames;  // the clock at each frame that follows
    int endingFrame;              // index into `frames`, -1 when the splash is still up
};

TEST_F(MainClass, SplashEndsAtTheFirstFrameAfterThreeSecondsOfTheProcess) {
    // The splash ends at the first frame whose clock is strictly above 3000 ms, counted from clock
    // zero rather than from when the app was made. A start at 2900 ends at the 3034 frame, only
    // 134 ms later, and a jump from 40 to 9000 ends it in one frame.
    const std::vector<SplashEndCase> cases = {
        {"a frame at 3000 ms keeps it", 0, {1000, 2999, 3000}, -1},
        {"the first frame past 3000 ms ends it", 0, {1500, 3000, 3001}, 2},
        {"counted from the process's start, not the splash's", 2900, {2950, 3034}, 1},
        {"a clock already past 3000 ends it on the first frame", 3500, {3533}, 0},
        {"a long stall ends it in one step", 0, {40, 9000}, 1},
    };
    for (const SplashEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh stage and a virtual clock starting at its own start time before
        // the app is made.
        freshStage();
        kit::Clock::useVirtual(c.startMs);
        start();
        auto splash = app->ani;
        ASSERT_NE(splash, nullptr);
        for (int i = 0; i < int(c.frames.size()); ++i) {
            // Read before the frame so the splash's own step on its final frame can be checked
            // below.
            const int before = splash->timeElapsed;
            const bool stillPlaying = !splash->behaviorComplete;
            // The time this frame covers, measured from the previous frame or, for the first
            // frame, from the start.
            const int elapsed = int(c.frames[i] - (i ? c.frames[i - 1] : c.startMs));
            frameAt(c.frames[i]);
            EXPECT_EQ(app->previousTime, c.frames[i]);
            const bool ended = c.endingFrame >= 0 && i >= c.endingFrame;
            EXPECT_EQ(app->ani == nullptr, ended) << "frame " << i;
            EXPECT_EQ(app->homeScreen->stage() != nullptr, ended) << "frame " << i;
            if (ended) {
                EXPECT_EQ(app->scene->toolbar->objects.size(), 63u) << "the scene is filled";
            }
            // The full step is expected only when the splash had not finished its behaviour and
            // this step stays below loopTime.
            if (i == c.endingFrame && stillPlaying && before + elapsed < splash->loopTime) {
                // Its last step is still taken before it goes.
                EXPECT_EQ(splash->timeElapsed, before + elapsed);
            }
        }
    }
}

TEST_F(MainClass, AfterTheSplashOnlyTheHomeScreenIsShownWithItsEntranceAndMusic) {
    start();
    step(80);
    auto* cache = wavelorn::GraphicManager::getInstance();
    EXPECT_FALSE(cache->loadGraphicCache.empty()) << "the splash's frames are cached";
    // The frame shown now is kept so that passing the splash can be seen to free its pixels,
    // leaving width 0.
    auto shownFrame = app->ani->bitmap->bitmapData();
    ASSERT_NE(shownFrame, nullptr);
    auto splashContainer = app->splashContainer;
    passSplash();

    // After the splash, the main object has no enter-frame listener and holds only the home
    // screen. The splash container is emptied and detached, and the graphic cache is cleared.
    EXPECT_FALSE(app->hasEventListener(kit::Event::ENTER_FRAME));
    ASSERT_EQ(app->numChildren(), 1);
    EXPECT_EQ(app->getChildAt(0), app->homeScreen);
    EXPECT_EQ(app->homeScreen->name(), "homeScreen");
    EXPECT_EQ(splashContainer->numChildren(), 0);
    EXPECT_EQ(splashContainer->parent(), nullptr);
    EXPECT_TRUE(cache->loadGraphicCache.empty());
    EXPECT_EQ(shownFrame->width(), 0) << "the splash's pixels are given back";
    EXPECT_EQ(kit::Lib::current()->numChildren(), 1);

    // The entrance: the logo comes from above the top edge.
    EXPECT_TRUE(app->homeScreen->animate);
    EXPECT_LT(app->homeScreen->mainLogo->y(), 0);
    // The entrance is over within 1900 ms of frames, leaving the logo at its resting y of 20.
    runFor(1900);
    EXPECT_DOUBLE_EQ(app->homeScreen->mainLogo->y(), 20);

    ASSERT_NE(app->introSound, nullptr);
    EXPECT_TRUE(endsWith(app->introSound->path(), "assets/music/ocean_home.mp3"));
    ASSERT_NE(app->introSoundChannel, nullptr);
    EXPECT_TRUE(app->introSoundChannel->isPlaying());
    EXPECT_TRUE(stageListenerTypes().empty());
}

// `effectOnTheWay` is the sound expected on leaving home, or empty for none. `homeMusicRestarted`
// says whether home music stops on leaving and a new channel starts on return.
struct Route {
    const char* what;
    const char* away;  // the event that leaves home, dispatched on the home screen
    const char* back;  // the event that returns, dispatched on the screen shown
    std::function<kit::DisplayObject*(Wavelorn&)> screen;
    const char* effectOnTheWay;
    bool homeMusicRestarted;
};

TEST_F(MainClass, HomeToAScreenAndBackSwitchesScreensAndMusic) {
    // The scene route stops home music and starts the scene's own music. The promo route keeps
    // home music playing and plays the pop effect.
    const std::vector<Route> routes = {
        {"scene", wavelorn::AppEventType::START_GAME, wavelorn::AppEventType::EXIT_APP,
         [](Wavelorn& app) -> kit::DisplayObject* { return app.scene.get(); }, "", true},
        {"cross-promotion", wavelorn::AppEventType::SHOW_MORE_APPS,
         wavelorn::AppEventType::EXIT_PROMO_SCREEN,
         [](Wavelorn& app) -> kit::DisplayObject* { return app.promoScreen.get(); },
         "assets/sounds/pop.wav", false},
    };
    start();
    passSplash();
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        kit::DisplayObject* screen = route.screen(*app);
        auto homeMusic = app->introSoundChannel;
        ASSERT_TRUE(homeMusic && homeMusic->isPlaying());
        // Cleared so lastEffect reports only the sound played by this route's departure.
        forgetLastEffect();

        dispatchOn(*app->homeScreen, route.away);
        EXPECT_EQ(app->homeScreen->stage(), nullptr);
        EXPECT_EQ(app->homeScreen->numChildren(), 0) << "the home screen is torn down";
        // The new screen goes on the root next to the main object, at index 1, not inside the main
        // object.
        ASSERT_EQ(kit::Lib::current()->numChildren(), 2);
        EXPECT_EQ(kit::Lib::current()->getChildAt(1).get(), screen) << "above the main object";
        EXPECT_EQ(lastEffect(), route.effectOnTheWay);
        EXPECT_EQ(homeMusic->isPlaying(), !route.homeMusicRestarted);
        // The channel pointer is unchanged on the way out, even when its music has stopped.
        EXPECT_EQ(app->introSoundChannel, homeMusic);
        if (screen == app->scene.get()) {
            ASSERT_NE(app->scene->inGameSoundChannel, nullptr);
            EXPECT_TRUE(app->scene->inGameSoundChannel->isPlaying());
        }
        step();

        dispatchOn(*screen, route.back);
        EXPECT_EQ(screen->stage(), nullptr);
        ASSERT_EQ(app->homeScreen->parent(), app.get());
        // Returning rebuilds home without its entrance, so the logo is at rest immediately.
        EXPECT_FALSE(app->homeScreen->animate);
        EXPECT_DOUBLE_EQ(app->homeScreen->mainLogo->y(), 20) << "no entrance animation";
        ASSERT_NE(app->introSoundChannel, nullptr);
        EXPECT_TRUE(app->introSoundChannel->isPlaying());
        // Only the scene route gets a new channel; the promo route comes back to the same channel,
        // which kept playing.
        EXPECT_EQ(app->introSoundChannel != homeMusic, route.homeMusicRestarted);
        if (route.homeMusicRestarted) {
            EXPECT_FALSE(homeMusic->isPlaying());
            EXPECT_FALSE(app->scene->inGameSoundChannel->isPlaying());
        }
        EXPECT_TRUE(stageListenerTypes().empty());
        step();
    }
}

TEST_F(MainClass, ShowingTheShownHomeScreenBuildsItAgain) {
    start();
    passSplash();
    auto backdrop = app->homeScreen->homeBackground;
    auto logo = app->homeScreen->mainLogo;
    // Creating the home screen while it is shown tears the old build down, so its background loses
    // its bitmap, and puts a fresh build in its place as the only child.
    app->createHomeScreen();
    EXPECT_EQ(backdrop->bmp, nullptr) << "the old build is torn down";
    EXPECT_NE(app->homeScreen->homeBackground, backdrop);
    EXPECT_NE(app->homeScreen->mainLogo, logo);
    EXPECT_EQ(app->homeScreen->parent(), app.get());
    EXPECT_EQ(app->numChildren(), 1);
    EXPECT_DOUBLE_EQ(app->homeScreen->mainLogo->y(), 20);
}

TEST_F(MainClass, TheSceneIsSizedToTheStageOnEveryEntryBeforeItIsAdded) {
    start();
    passSplash();
    std::vector<double> heightsSeenOnEntry;
    // Measured in ADDED_TO_STAGE, so sizing must already be done when the scene is added. The menu
    // button's bottom plus 15 equals the stage height at that entry.
    app->scene->addEventListener(kit::Event::ADDED_TO_STAGE, [&](kit::Event&) {
        const auto& button = app->scene->menuButt;
        heightsSeenOnEntry.push_back(button->y() + button->height() + 15);
    });
    // A resize between entries shows that the sizing is redone on every entry, not kept from the
    // first.
    for (int height : {768, 600}) {
        kit::Lib::stage()->resize(1024, height);
        dispatchOn(*app->homeScreen, wavelorn::AppEventType::START_GAME);
        dispatchOn(*app->scene, wavelorn::AppEventType::EXIT_APP);
    }
    EXPECT_EQ(heightsSeenOnEntry, (std::vector<double>{768, 600}));
}

// A request for a screen that is shown already, or from a screen that has gone, leaves one
// screen up, its music and its listeners as one request would.
TEST_F(MainClass, RepeatedOrLateSwitchRequestsLeaveOneScreenUp) {
    using wavelorn::AppEventType::EXIT_APP;
    using wavelorn::AppEventType::EXIT_PROMO_SCREEN;
    using wavelorn::AppEventType::SHOW_MORE_APPS;
    using wavelorn::AppEventType::START_GAME;
    enum Shown { HOME, SCENE, PROMO };
    struct Case {
        const char* what;
        std::vector<std::pair<Shown, const char*>> requests;  // dispatched on that screen
        Shown expected;
        bool homeMusicRestarted;  // since the start of the case, when it ends on home or promo
    };
    const std::vector<Case> cases = {
        {"play twice", {{HOME, START_GAME}, {HOME, START_GAME}}, SCENE, true},
        {"home from the scene twice",
         {{HOME, START_GAME}, {SCENE, EXIT_APP}, {SCENE, EXIT_APP}},
         HOME,
         true},
        {"more apps twice", {{HOME, SHOW_MORE_APPS}, {HOME, SHOW_MORE_APPS}}, PROMO, false},
        {"back from the apps twice",
         {{HOME, SHOW_MORE_APPS}, {PROMO, EXIT_PROMO_SCREEN}, {PROMO, EXIT_PROMO_SCREEN}},
         HOME,
         false},
    };
    start();
    passSplash();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(app->homeScreen->stage(), kit::Lib::stage());
        const auto homeMusic = app->introSoundChannel;
        std::shared_ptr<kit::SoundChannel> firstSceneMusic;
        // A step after each request, so any repeat arrives on a later frame than the first
        // request.
        for (const auto& [on, type] : c.requests) {
            kit::EventDispatcher* screen =
                on == HOME    ? app->homeScreen.get()
                : on == SCENE ? static_cast<kit::EventDispatcher*>(app->scene.get())
                              : app->promoScreen.get();
            dispatchOn(*screen, type);
            // The scene's first music channel is kept so that, if a repeat makes a new channel,
            // the first can be checked to have stopped.
            if (!firstSceneMusic) firstSceneMusic = app->scene->inGameSoundChannel;
            step();
        }
        const bool scene = c.expected == SCENE;
        const bool promo = c.expected == PROMO;
        EXPECT_EQ(app->homeScreen->stage() != nullptr, c.expected == HOME);
        EXPECT_EQ(app->scene->stage() != nullptr, scene);
        EXPECT_EQ(app->promoScreen->stage() != nullptr, promo);
        // The root holds the main object plus any shown scene or promo screen; home lives inside
        // the main object.
        EXPECT_EQ(kit::Lib::current()->numChildren(), 1 + int(scene) + int(promo));
        EXPECT_EQ(app->numChildren(), c.expected == HOME ? 1 : 0);
        ASSERT_NE(app->introSoundChannel, nullptr);
        // Home music plays everywhere except in the scene.
        EXPECT_EQ(app->introSoundChannel->isPlaying(), !scene);
        if (!scene) {
            EXPECT_EQ(app->introSoundChannel != homeMusic, c.homeMusicRestarted);
        }
        const auto& sceneMusic = app->scene->inGameSoundChannel;
        EXPECT_EQ(sceneMusic && sceneMusic->isPlaying(), scene);
        if (firstSceneMusic && firstSceneMusic != sceneMusic) {
            EXPECT_FALSE(firstSceneMusic->isPlaying()) << "one scene music at a time";
        }
        if (c.expected == HOME) {
            EXPECT_TRUE(stageListenerTypes().empty());
        }

        // Back home for the next case.
        if (scene) dispatchOn(*app->scene, EXIT_APP);
        if (promo) dispatchOn(*app->promoScreen, EXIT_PROMO_SCREEN);
        // One frame after the return, so the next case starts on home as the assertion at its top
        // requires.
        step();
    }
}

// The assets the splash is read from, when they cannot be used: the backdrop stays alone for
// the splash's three seconds, one line says why, and the home screen follows.
TEST_F(MainClass, AnUnreadableSplashLeavesTheBackdropAndTheAppGoesOn) {
    struct Case {
        const char* what;
        const char* description;  // null: the file is missing
        const char* traced;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, "The splash is missing: spritesheets/splash.xml"},
        {"not XML", "<sheet path=", "The splash cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per process and case, apart from the fixture's asset folder. The splash
        // description is written into it, or left missing for the first case.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("splash-" + std::to_string(::getpid()) + "-" + c.what);
        std::filesystem::create_directories(folder / "spritesheets");
        if (c.description) std::ofstream(folder / "spritesheets/splash.xml") << c.description;
        // Reset and rerooted so the splash is looked up only in this folder.
        wavelorn::Assets::reset();
        wavelorn::Assets::setAssetRoot(folder.string());
        traces.clear();

        start();
        EXPECT_EQ(app->ani, nullptr);
        EXPECT_EQ(app->splashContainer->numChildren(), 1);
        EXPECT_EQ(shownAt(512, 384), 0x7DB61Bu);
        int lines = 0;
        // Exactly one matching trace line, not one for each frame.
        for (const auto& line : traces) lines += line.find(c.traced) != std::string::npos;
        EXPECT_EQ(lines, 1);
        // After 95 frames home is shown and the splash container is detached, as with a readable
        // splash.
        for (int i = 0; i < 95; ++i) step();
        EXPECT_EQ(app->homeScreen->stage(), kit::Lib::stage());
        EXPECT_EQ(app->splashContainer->parent(), nullptr);

        // A fresh stage before the next case, whose start() makes a new app.
        freshStage();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

}  // namespace
