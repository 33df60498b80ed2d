// Opening the window when no display can be reached: the program must stop with a clear error,
// not run on with a window drawn into memory that nobody sees.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/base/Error.h"
#include "kit/stage/Window.h"
#include "support/ScopedVariable.h"

using testsupport::ScopedVariable;

TEST(WindowOpen, FailsClearlyWhenNoDisplayCanBeReached) {
    // A machine with a graphics card may show the window on its console instead.
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a console display may be reachable";
    ScopedVariable driver("SDL_VIDEODRIVER", std::nullopt);
    ScopedVariable display("DISPLAY", ":9876");
    ScopedVariable wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    try {
        kit::Window window("unreachable", 0, 320, 240);
        FAIL() << "a window opened with the " << SDL_GetCurrentVideoDriver() << " driver";
    } catch (const kit::Error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot"), std::string::npos) << e.what();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video system is left as it was";
}

// Tests ask for the drivers that draw into memory by name, and get them.
TEST(WindowOpen, AMemoryDriverAskedForByNameOpens) {
    ScopedVariable driver("SDL_VIDEODRIVER", "dummy");
    kit::Window window("asked for", 0, 320, 240);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
}
