/*
 * Runs the whole app headless for the shell tests and gives tests ways to drive frames and pointer
 * input. SetUp picks a dummy audio driver, removes the data-server variable and applies the
 * `touch` flag. It then checks that the generated assets exist, builds a fresh stage, and installs
 * recorders for trace lines and opened addresses. TearDown drops the app, shuts the stage, cancels
 * transfers, removes both recorders and empties the shared managers again. start must follow
 * SetUp, and it expects exactly one child under the root, which becomes `app`.
 */
#include "AppFixture.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/AppSettings.h"
#include "foundation/ApplicationMain.h"
#include "foundation/Assets.h"
#include "foundation/GraphicManager.h"
#include "foundation/SoundManager.h"
#include "kit/base/ClassRegistry.h"
#include "kit/base/Random.h"
#include "kit/base/Trace.h"
#include "kit/events/PointerEvents.h"
#include "kit/net/Links.h"
#include "kit/net/Transfers.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"
#include "kit/stage/Multitouch.h"
#include "shell/ShellSettings.h"

namespace shelltest {

namespace {

// Puts every singleton the app touches back to its starting state: graphics and sounds emptied,
// settings reinitialised, assets reset, an empty random source and an empty class registry. Both
// freshStage and TearDown call it.
void resetApp() {
    wavelorn::GraphicManager::getInstance()->empty();
    wavelorn::AppSettings::getInstance()->initialize();
    wavelorn::SoundManager::getInstance()->empty();
    wavelorn::Assets::reset();
    kit::Math::setRandomSource({});
    kit::ClassRegistry::clear();
}

}  // namespace

void AppFixture::SetUp() {
    // An overwrite flag of 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // With no data server the app must not go to the network at all.
    unsetenv(wavelorn::ShellSettings::DATA_SERVER_VARIABLE);
    // Applied before freshStage builds the stage.
    kit::Multitouch::overrideForTesting(touch);
    // A failing ASSERT returns from SetUp at once, so no stage is built and no recorder is
    // installed.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(WAVELORN_RUNTIME_DIR) /
                                        "spritesheets/splash.xml"))
        << "the generated asset set is missing from " << WAVELORN_RUNTIME_DIR;
    freshStage();
    // Both lambdas capture this fixture, which is why TearDown removes them.
    kit::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    // Returns true by default, so to the app every address opens.
    kit::setUrlOpenerForTesting([this](const std::string& url) {
        opened.push_back(url);
        return true;
    });
}

// The app is released before the stage shuts down.
void AppFixture::TearDown() {
    app.reset();
    kit::Lib::shutdown();
    kit::net::cancelAllTransfers();
    kit::setUrlOpenerForTesting({});
    kit::setTraceSink({});
    resetApp();
}

// resetApp runs after the new stage exists. The asset root is set last, after Assets::reset has
// run.
void AppFixture::freshStage() {
    app.reset();
    kit::Lib::createHeadless();
    resetApp();
    wavelorn::Assets::setAssetRoot(WAVELORN_RUNTIME_DIR);
}

void AppFixture::start() {
    kit::ClassRegistry::registerClass(wavelorn::ApplicationMain::classInfo());
    kit::ClassRegistry::registerClass(wavelorn::Wavelorn::classInfo());
    wavelorn::ApplicationMain::onLoaded();
    auto root = kit::Lib::current();
    // The start-up must add exactly one object to the root, and it has to be the main class.
    ASSERT_EQ(root->numChildren(), 1);
    app = std::dynamic_pointer_cast<wavelorn::Wavelorn>(root->getChildAt(0));
    ASSERT_NE(app, nullptr);
}

void AppFixture::passSplash() {
    // Steps at most 200 frames and stops on the first frame where `ani` is null.
    for (int i = 0; i < 200 && app->ani; ++i) step();
    ASSERT_EQ(app->ani, nullptr) << "the splash never ended";
}

void AppFixture::runFor(int ms) {
    // Rounds up at 30 frames a second: 3600 ms gives (108000 + 999) / 1000 = 108 frames, 1 ms
    // gives 1 and 0 ms gives 0.
    kit::Lib::step((ms * 30 + 999) / 1000);
}

void AppFixture::step(int frames) {
    kit::Lib::step(frames);
}

void AppFixture::press(kit::Point at, int finger) {
    if (touch)
        kit::Lib::input().touchBegin(finger, at.x, at.y);
    else
        kit::Lib::input().mouseDown(at.x, at.y);
}

void AppFixture::move(kit::Point at, int finger) {
    if (touch)
        kit::Lib::input().touchMove(finger, at.x, at.y);
    else
        kit::Lib::input().mouseMove(at.x, at.y);
}

void AppFixture::lift(kit::Point at, int finger) {
    if (touch)
        kit::Lib::input().touchEnd(finger, at.x, at.y);
    else
        kit::Lib::input().mouseUp(at.x, at.y);
}

void AppFixture::tap(kit::Point at, int finger) {
    press(at, finger);
    lift(at, finger);
}

kit::Point AppFixture::centreOf(const kit::DisplayObject& object) {
    // For a box at x 100 with width 50, the returned x is 125.
    const kit::Rectangle box = object.boundsIn(nullptr);
    return {box.x + box.width * 0.5, box.y + box.height * 0.5};
}

std::vector<std::string> AppFixture::stageListenerTypes() {
    std::vector<std::string> found;
    const kit::Stage* stage = kit::Lib::stage();
    // These fourteen types are checked in a fixed order, and the result keeps that order, so tests
    // compare it as an ordered list.
    for (const char* type :
         {kit::MouseEvent::MOUSE_DOWN, kit::MouseEvent::MOUSE_MOVE, kit::MouseEvent::MOUSE_UP,
          kit::MouseEvent::MOUSE_OUT, kit::TouchEvent::TOUCH_BEGIN, kit::TouchEvent::TOUCH_MOVE,
          kit::TouchEvent::TOUCH_END, kit::TouchEvent::TOUCH_OUT, kit::Event::ENTER_FRAME,
          kit::Event::RESIZE, "activate", "deactivate", kit::Event::ADDED_TO_STAGE,
          kit::Event::REMOVED_FROM_STAGE}) {
        if (stage->hasEventListener(type)) found.push_back(type);
    }
    return found;
}

std::string AppFixture::lastEffect() {
    const auto& sound = wavelorn::SoundManager::getInstance()->sound;
    // No effect played yet, or cleared by forgetLastEffect.
    if (!sound) return "";
    std::string path = sound->path();
    std::string root = wavelorn::Assets::assetRoot();
    // The root gets a trailing slash so the result has none in front. With root "/run",
    // "/run/assets/sounds/pop.wav" becomes "assets/sounds/pop.wav".
    if (!root.empty() && root.back() != '/') root += '/';
    // rfind at position 0 is a prefix test. Paths outside the root come back whole, and an empty
    // root strips nothing.
    if (path.rfind(root, 0) == 0) path.erase(0, root.size());
    return path;
}

void AppFixture::forgetLastEffect() {
    // lastEffect reports empty until the next effect plays.
    wavelorn::SoundManager::getInstance()->sound = nullptr;
}

std::string pointerName(const ::testing::TestParamInfo<bool>& info) {
    // Used as the suffix of each parameterised test's name.
    return info.param ? "Touch" : "Mouse";
}

}  // namespace shelltest
