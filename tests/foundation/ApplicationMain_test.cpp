/*
 * Tests the application's start-up. startMainClass looks a class up in ClassRegistry and either
 * calls its static "main" or builds one instance and adds it to the root, throwing a
 * RuntimeException with "Invalid Cast" when neither works. onLoaded resets the stage before
 * starting the class named "Wavelorn". The PACKAGE and WINDOW constants are checked as plain
 * values, then main() is run end to end on SDL's dummy driver. getAsset hands each id to the
 * getter for its type. Fixtures clear the registry and rebuild a headless stage so registrations
 * and stage children do not carry between tests.
 */
#include "foundation/ApplicationMain.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FoundationFixtures.h"
#include "foundation/Assets.h"
#include "foundation/ProcessEntry.h"
#include "kit/base/Error.h"
#include "kit/display/Sprite.h"
#include "kit/stage/Lib.h"

namespace {

using foundationtest::AssetFolder;
using foundationtest::TraceCapture;
using kit::ClassRegistry;
using wavelorn::ApplicationMain;

// A stand-in for the application's main class.
struct TestClass {
    // Counts calls of the registered static main.
    int mainCalls = 0;
    // Starts at 99 so a recorded 0 shows main ran with an empty argument list, not that the field
    // was never written.
    std::size_t mainArgs = 99;
    // Counts calls of the wrapped factory, that is, instances made.
    int instances = 0;

    // Every class built here has a "create" static, so a class without main still has statics and
    // the tests cover one whose statics hold no "main".
    ClassRegistry::ClassInfo info(const std::string& name, bool withMain,
                                  ClassRegistry::Factory factory = nullptr) {
        ClassRegistry::ClassInfo cls;
        cls.name = name;
        cls.statics.emplace_back("create", [](const ClassRegistry::Args&) { return std::any(); });
        if (withMain) {
            // Captures this, so the registry entry must not outlive the TestClass; the fixture's
            // TearDown clears the registry before the fixture's member game is destroyed.
            cls.statics.emplace_back("main", [this](const ClassRegistry::Args& args) {
                ++mainCalls;
                mainArgs = args.size();
                return std::any();
            });
        }
        // A null factory leaves cls.factory empty, which the "no factory" case relies on.
        if (factory) {
            cls.factory = [this, factory](const ClassRegistry::Args& args) {
                ++instances;
                return factory(args);
            };
        }
        return cls;
    }
};

// Gives a Sprite, a display object, so the path that adds the instance to the root can succeed.
std::shared_ptr<kit::Object> makeSprite(const ClassRegistry::Args&) {
    return kit::make<kit::Sprite>();
}

class StartMainClassTest : public ::testing::Test {
  protected:
    // Each test starts from an empty registry and a fresh headless stage, so children added by one
    // test are not counted in the next.
    void SetUp() override {
        ClassRegistry::clear();
        kit::Lib::createHeadless();
    }
    void TearDown() override {
        kit::Lib::shutdown();
        ClassRegistry::clear();
    }
    TestClass game;
};

// A factory is registered too: the static main is preferred, and no instance or child is made.
TEST_F(StartMainClassTest, StaticMainIsCalledOnceWithoutArgumentsAndNoInstanceIsMade) {
    ClassRegistry::registerClass(game.info("Game", true, makeSprite));
    ApplicationMain::startMainClass("Game");
    EXPECT_EQ(game.mainCalls, 1);
    EXPECT_EQ(game.mainArgs, 0u);
    EXPECT_EQ(game.instances, 0);
    EXPECT_EQ(kit::Lib::current()->numChildren(), 0);
}

TEST_F(StartMainClassTest, WithoutStaticMainOneInstanceIsAddedToTheRoot) {
    ClassRegistry::registerClass(game.info("Game", false, makeSprite));
    ApplicationMain::startMainClass("Game");
    EXPECT_EQ(game.instances, 1);
    ASSERT_EQ(kit::Lib::current()->numChildren(), 1);
    // The root's one child is the factory's object, checked by its type.
    EXPECT_TRUE(std::dynamic_pointer_cast<kit::Sprite>(kit::Lib::current()->getChildAt(0)));
}

// Four ways the class can fail to start: an object that is not a display object, a null instance,
// no factory, and no class at all. Each gives "Invalid Cast" and leaves the root empty.
TEST_F(StartMainClassTest, InstanceThatIsNoDisplayObjectIsAnInvalidCast) {
    struct Case {
        const char* what;
        ClassRegistry::Factory factory;
        bool registered = true;
    };
    const std::vector<Case> cases = {
        {"not a display object",
         [](const ClassRegistry::Args&) { return kit::make<kit::EventDispatcher>(); }},
        {"no instance", [](const ClassRegistry::Args&) { return std::shared_ptr<kit::Object>(); }},
        {"no factory", nullptr},
        {"class not registered", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in the loop so each case sees only its own registration; the last case needs
        // "Game" to be absent.
        ClassRegistry::clear();
        if (c.registered) ClassRegistry::registerClass(game.info("Game", false, c.factory));
        try {
            ApplicationMain::startMainClass("Game");
            // Reached only when startMainClass returns without throwing.
            ADD_FAILURE() << "no exception";
        } catch (const kit::RuntimeException& e) {
            EXPECT_EQ(e.value(), "Invalid Cast");
        }
        // Nothing is added to the root before the failure.
        EXPECT_EQ(kit::Lib::current()->numChildren(), 0);
    }
}

// Align "B" and scale mode "showAll" are set first so the test can see onLoaded replace them with
// TOP_LEFT and NO_SCALE.
TEST_F(StartMainClassTest, OnLoadedSetsTheStageUpAndStartsTheMainClass) {
    kit::Lib::stage()->setAlign("B");
    kit::Lib::stage()->setScaleMode("showAll");
    ClassRegistry::registerClass(game.info("Wavelorn", true));
    ApplicationMain::onLoaded();
    EXPECT_EQ(kit::Lib::stage()->align(), kit::StageAlign::TOP_LEFT);
    EXPECT_EQ(kit::Lib::stage()->scaleMode(), kit::StageScaleMode::NO_SCALE);
    EXPECT_EQ(game.mainCalls, 1);
}

TEST(ApplicationMainData, PackageAndWindowRequest) {
    constexpr auto package = ApplicationMain::PACKAGE;
    EXPECT_STREQ(package.company, "Corvane");
    EXPECT_STREQ(package.file, "MyApplication");
    EXPECT_STREQ(package.packageId, "com.corvane.pictaro.wavelorn");
    EXPECT_STREQ(package.version, "1.0.2");

    constexpr auto window = ApplicationMain::WINDOW;
    EXPECT_EQ(window.width, 0);
    EXPECT_EQ(window.height, 0);
    EXPECT_EQ(window.frameRate, 30.0);
    EXPECT_EQ(window.color, 0xFFFFFFu);
    EXPECT_EQ(window.flags, kit::WindowFlags::FULLSCREEN | kit::WindowFlags::RESIZABLE |
                                kit::WindowFlags::HARDWARE);
    EXPECT_EQ(window.flags, 13);
    EXPECT_STREQ(window.title, "Pictaro Wavelorn");
    EXPECT_STREQ(ApplicationMain::MAIN_CLASS, "Wavelorn");
}

// The class info has exactly two statics, in this order, and no factory, so it can only be used
// through its statics.
TEST(ApplicationMainClassInfo, KnowsExactlyMainAndGetAsset) {
    auto info = ApplicationMain::classInfo();
    EXPECT_EQ(info.name, "ApplicationMain");
    EXPECT_EQ(ClassRegistry::staticFieldNames(info),
              (std::vector<std::string>{"main", "getAsset"}));
    EXPECT_FALSE(info.factory);
}

// What the window the kit opened says of itself.
struct SeenWindow {
    std::string title;
    Uint32 flags = 0;
    int width = 0, height = 0;
    // Start at -1 so a failed display-mode query cannot match a window size of 0 and pass the size
    // checks.
    int screenWidth = -1, screenHeight = -1;
};

// Returns the first window found among ids 1 to 255; with no window the result keeps its defaults
// (empty title, size 0), and the checks on it then fail.
SeenWindow seeTheOneWindow() {
    SeenWindow seen;
    SDL_Window* window = nullptr;
    // Ids count up with every window the process has opened; the kit has one open.
    for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
    if (!window) return seen;
    seen.title = SDL_GetWindowTitle(window);
    seen.flags = SDL_GetWindowFlags(window);
    SDL_GetWindowSize(window, &seen.width, &seen.height);
    SDL_DisplayMode screen{};
    // SDL_GetDesktopDisplayMode returns 0 on success; on failure the screen size stays -1.
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &screen) == 0) {
        seen.screenWidth = screen.w;
        seen.screenHeight = screen.h;
    }
    return seen;
}

// The whole start-up on a window of the dummy video driver: the main class closes the window
// from its start, so the kit's loop ends after one frame.
TEST(ApplicationMainRun, OpensTheWindowAndStartsTheMainClassOnItsStage) {
    // The dummy driver needs no display; KIT_WINDOWED is removed from the environment so the
    // window is opened from the request alone.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("KIT_WINDOWED");
    ClassRegistry::clear();
    double frameRate = 0;
    std::uint32_t color = 0;
    int calls = 0;
    SeenWindow window;
    ClassRegistry::ClassInfo cls;
    cls.name = "Wavelorn";
    // Reads the stage and the window while the kit is running and copies the values into locals,
    // since they can only be read during the run.
    cls.statics.emplace_back("main", [&](const ClassRegistry::Args&) {
        ++calls;
        frameRate = kit::Lib::stage()->frameRate();
        color = kit::Lib::stage()->color();
        window = seeTheOneWindow();
        kit::Lib::current()->addChild(kit::make<kit::Sprite>());
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return std::any();
    });
    ClassRegistry::registerClass(cls);

    // Returns once the pushed SDL_QUIT has ended the frame loop.
    ApplicationMain::main();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frameRate, 30.0);
    EXPECT_EQ(color, 0xFFFFFFu);
    // The request of no size, full screen and resizable, as the window took it: it covers the
    // whole screen.
    EXPECT_EQ(window.title, "Pictaro Wavelorn");
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the plain fullscreen bit, so comparing the masked
    // flags with the whole constant tells the desktop kind apart from exclusive full screen.
    EXPECT_EQ(window.flags & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
    EXPECT_NE(window.flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_EQ(window.width, window.screenWidth);
    EXPECT_EQ(window.height, window.screenHeight);
    // Makes sure the size equality above is not two unset values.
    EXPECT_GT(window.width, 0);
    EXPECT_EQ(kit::Lib::package().company, "Corvane");
    EXPECT_EQ(kit::Lib::package().file, "MyApplication");
    EXPECT_EQ(kit::Lib::package().packageId, "com.corvane.pictaro.wavelorn");
    EXPECT_EQ(kit::Lib::package().version, "1.0.2");
    // The registered main captures locals of this test by reference; clearing makes sure it cannot
    // be called after they are gone.
    ClassRegistry::clear();
}

// A main class that cannot be started fails inside the kit's start-up callback; the failure
// still reaches the process entry, which reports it and fails.
TEST(ApplicationMainRun, MainClassThatCannotStartEndsTheEntryWithInvalidCast) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ClassRegistry::clear();
    ClassRegistry::ClassInfo cls;
    cls.name = "Wavelorn";
    // The factory gives an object that is not a display object, so starting the class fails.
    cls.factory = [](const ClassRegistry::Args&) { return kit::make<kit::EventDispatcher>(); };
    ClassRegistry::registerClass(cls);

    testing::internal::CaptureStdout();
    // ApplicationMain::main is passed as the entry's run function, with the first two fields left
    // empty; the failure must reach the entry as status 1 and exactly one "Error : " line on
    // standard output.
    const int status = wavelorn::runProcessEntry({{}, {}, ApplicationMain::main});
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, "Error : Invalid Cast\n");
    ClassRegistry::clear();
}

class GetAssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Files for three listed ids, one per type served by getAsset: text, image and sound.
        folder.writeText("spritesheets/splash.xml", "<s path=\"splash.png\"/>");
        folder.writePng("spritesheets/splash.png", 2, 2, {{0, 0, 2, 2, 0xFF112233}});
        folder.writeWav("assets/sounds/pop.wav", 20);
    }
    AssetFolder folder;
    TraceCapture traces;
};

TEST_F(GetAssetTest, ServesEachTypeThroughItsGetter) {
    // The std::any's held type shows which getter served the id.
    auto text = ApplicationMain::getAsset("spritesheets/splash.xml");
    ASSERT_EQ(text.type(), typeid(std::string));
    EXPECT_EQ(std::any_cast<std::string>(text), "<s path=\"splash.png\"/>");

    auto image = ApplicationMain::getAsset("spritesheets/splash.png");
    ASSERT_EQ(image.type(), typeid(std::shared_ptr<kit::BitmapData>));
    // Fetched with the cache on, so it stays cached.
    EXPECT_EQ(std::any_cast<std::shared_ptr<kit::BitmapData>>(image),
              wavelorn::Assets::cachedBitmapData.at("spritesheets/splash.png"));

    auto sound = ApplicationMain::getAsset("assets/sounds/pop.wav");
    ASSERT_EQ(sound.type(), typeid(std::shared_ptr<kit::Sound>));
    // The id sits under sounds, not music, so it comes back as an effect.
    EXPECT_FALSE(std::any_cast<std::shared_ptr<kit::Sound>>(sound)->isMusic());
    EXPECT_TRUE(traces.lines().empty());

    // Calling getAsset by name through the registry, with the id as a std::string argument, gives
    // the same text as the direct call.
    auto byName =
        ClassRegistry::call(ClassRegistry::staticField(ApplicationMain::classInfo(), "getAsset"),
                            {std::string("spritesheets/splash.xml")});
    EXPECT_EQ(std::any_cast<std::string>(byName), "<s path=\"splash.png\"/>");
}

TEST_F(GetAssetTest, UnlistedIdGivesNothingAndSaysNothing) {
    // Ids that differ from a listed one by letter case or a trailing space, the empty id and an
    // unlisted font all give an empty std::any, with no trace line.
    for (const std::string id : {"Spritesheets/splash.xml", "spritesheets/Splash.xml", "",
                                 "spritesheets/splash.xml ", "assets/fonts/any.ttf"}) {
        EXPECT_FALSE(ApplicationMain::getAsset(id).has_value()) << id;
    }
    EXPECT_TRUE(traces.lines().empty());
}

// The object_crab files are listed but not written in this folder, so each load fails with exactly
// one trace line.
TEST_F(GetAssetTest, ListedFileThatCannotBeReadGivesNothingAfterOneLine) {
    EXPECT_FALSE(ApplicationMain::getAsset("spritesheets/object_crab.xml").has_value());
    EXPECT_EQ(traces.lines().size(), 1u);
    traces.clear();
    EXPECT_FALSE(ApplicationMain::getAsset("spritesheets/object_crab.png").has_value());
    EXPECT_EQ(traces.lines().size(), 1u);
}

}  // namespace
