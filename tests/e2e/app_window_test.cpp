// The program as built, in a real window on the X server named by DISPLAY (the test command
// runs a virtual one): the splash's colour on the screen, the home screen after it, and a
// click on the play button that brings the scene. Screens are told apart by the kit's frame
// trace (a new screen repaints the whole stage) and checked by screenshots.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DesktopDriver.h"
#include "support/FrameTraceFile.h"

namespace {

using e2e::run;
using e2e::waitFor;

std::string program() {
    return std::string(WAVELORN_RUNTIME_DIR) + "/wavelorn";
}

// The kit-clock times (ms) of the frames that repainted the whole stage, from the trace file.
std::vector<double> wholeStageFrames(const std::string& traceFile) {
    return testsupport::wholeStageFrameTimes(traceFile, 1024 * 768);
}

// "rrggbb" of the window's pixel at (x, y).
std::string pixelOf(const std::string& windowId, int x, int y, const std::string& shot) {
    run("import -window " + windowId + " " + shot + " 2>/dev/null");
    std::string hex = run("convert " + shot + " -format '%[hex:p{" + std::to_string(x) + "," +
                          std::to_string(y) + "}]' info:- 2>/dev/null");
    hex = hex.substr(0, 6);
    for (char& c : hex) c = char(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

class AppWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
        if (!std::filesystem::exists(program())) GTEST_SKIP() << "the program is not built";
        trace = ::testing::TempDir() + "app_window_trace.txt";
        std::filesystem::remove(trace);
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
            setenv("KIT_WINDOWED", "1", 1);
            setenv("KIT_FRAME_TRACE", "1", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("WAVELORN_DATA_SERVER");
            int fd = open(trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, 2);
            if (chdir("/") != 0) _exit(3);
            execl(program().c_str(), "wavelorn", static_cast<char*>(nullptr));
            _exit(2);
        }
    }
    void TearDown() override {
        if (child <= 0) return;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }

    pid_t child = -1;
    std::string trace;
};

TEST_F(AppWindow, SplashThenHomeThenThePlayButtonBringsTheScene) {
    // Generous waits: under the sanitizers on a loaded machine the program takes a while.
    std::string windowId;
    bool ended = false;
    waitFor(
        [&] {
            windowId = run("xdotool search --name '^Pictaro Wavelorn$' 2>/dev/null | head -1");
            if (windowId.empty() && waitpid(child, nullptr, WNOHANG) == child) {
                child = -1;
                ended = true;
            }
            return !windowId.empty() || ended;
        },
        60000);
    ASSERT_FALSE(windowId.empty())
        << (ended ? "the program ended before its window showed" : "the window never came");
    windowId.erase(windowId.find_last_not_of('\n') + 1);
    const std::string shot = ::testing::TempDir() + "app_window.png";

    ASSERT_TRUE(waitFor([&] { return wholeStageFrames(trace).size() >= 1; }, 30000));
    // The splash ends three seconds after the process starts: on a start slower than that, the
    // first frame is already the home screen's.
    const bool splashShown = wholeStageFrames(trace)[0] < 3000;
    const std::size_t homeFrame = splashShown ? 2 : 1;
    // The splash's backdrop, while the splash is still up.
    const std::string early = pixelOf(windowId, 5, 5, shot);
    if (splashShown && wholeStageFrames(trace).size() == 1) {
        EXPECT_EQ(early, "7db61b");
    }

    ASSERT_TRUE(waitFor([&] { return wholeStageFrames(trace).size() >= homeFrame; }, 30000))
        << "the home screen never came";
    EXPECT_GT(wholeStageFrames(trace)[homeFrame - 1], 3000);
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));  // the entrance animation
    EXPECT_NE(pixelOf(windowId, 512, 500, shot), "7db61b");

    // The play button: 178 x 112, centred, its top at y 621.
    run("xdotool mousemove --window " + windowId + " 512 677 click 1");
    EXPECT_TRUE(waitFor([&] { return wholeStageFrames(trace).size() >= homeFrame + 1; }, 30000))
        << "the scene never came";
    kill(child, SIGTERM);  // SDL turns it into a quit request: the frame loop ends
    int status = 0;
    waitpid(child, &status, 0);
    child = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
