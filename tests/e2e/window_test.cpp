// Opens a real window on the X server named by DISPLAY (the test command runs a virtual one),
// draws a frame, takes a screenshot and receives a click sent with xdotool.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/prctl.h>
#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "DesktopDriver.h"
#include "kit/display/Sprite.h"
#include "kit/events/PointerEvents.h"
#include "kit/stage/Lib.h"

namespace {

using e2e::run;
using e2e::waitFor;

// Runs in the child process: a window with a red plate that reports presses on a pipe. Its
// errors go to errorFile.
[[noreturn]] void runWindow(int reportFd, const std::string& errorFile) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test, whatever happens to it
    const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, 2);
    setenv("KIT_WINDOWED", "1", 1);
    // No session bus for the input-method probe to start or wait for on a bare X server.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    try {
        kit::Lib::create(
            [reportFd] {
                auto plate = kit::make<kit::Sprite>();
                plate->graphics().beginFill(0xFF0000, 1);
                plate->graphics().drawRect(0, 0, 200, 100);
                plate->graphics().endFill();
                plate->setX(100);
                plate->setY(50);
                kit::Lib::current()->addChild(plate);
                plate->addEventListener(kit::MouseEvent::MOUSE_DOWN, [reportFd](kit::Event& e) {
                    auto& m = static_cast<kit::MouseEvent&>(e);
                    std::string line = "down " + std::to_string(int(m.stageX)) + " " +
                                       std::to_string(int(m.stageY)) + "\n";
                    [[maybe_unused]] auto n = write(reportFd, line.data(), line.size());
                });
            },
            0, 0, 30, 0xFFFFFF, kit::WindowFlags::FULLSCREEN, "kit window probe");
    } catch (const std::exception& e) {
        [[maybe_unused]] auto n = write(2, e.what(), std::strlen(e.what()));
        _exit(2);
    }
    _exit(0);
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(Window, DrawsAFrameAndReceivesAClick) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string errors = ::testing::TempDir() + "window_probe_errors.txt";
    // Ends the window process on every way out of this test, failed assertions included.
    struct ChildGuard {
        pid_t pid = 0;
        ~ChildGuard() {
            if (pid <= 0) return;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } guard;

    // Generous waits: under the sanitizers on a loaded machine the window takes a while. A window
    // process that ends before its window shows (the X server refused it a connection: seen
    // once, on a loaded machine) is started once more, with what it said kept in the log.
    std::string windowId, ended;
    for (int attempt = 0; attempt < 2 && windowId.empty() && (attempt == 0 || !ended.empty());
         ++attempt) {
        if (attempt > 0) {
            std::cerr << "the first window process " << ended << ", saying: " << contentsOf(errors)
                      << "\n";
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runWindow(fds[1], errors);
        }
        guard.pid = child;
        ended.clear();
        waitFor(
            [&] {
                windowId = run("xdotool search --name 'kit window probe' 2>/dev/null | head -1");
                int status = 0;
                if (windowId.empty() && waitpid(child, &status, WNOHANG) == child) {
                    guard.pid = 0;
                    ended = WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                              : "was ended by a signal";
                }
                return !windowId.empty() || !ended.empty();
            },
            60000);
    }
    close(fds[1]);
    ASSERT_FALSE(windowId.empty())
        << "windows on the display: " << run("xdotool search --name '.' getwindowname %@ 2>&1")
        << "window process: " << (ended.empty() ? "running" : ended)
        << "; its errors: " << contentsOf(errors);
    const pid_t child = guard.pid;
    windowId.erase(windowId.find_last_not_of("\n") + 1);

    // The plate's middle, in window pixels (the window shows the stage unscaled).
    std::string shot = ::testing::TempDir() + "window_probe.png";
    bool red = waitFor(
        [&] {
            run("import -window " + windowId + " " + shot + " 2>/dev/null");
            std::string pixel =
                run("convert " + shot + " -format '%[pixel:p{200,100}]' info:- 2>/dev/null");
            return pixel.find("rgb(255,0,0)") != std::string::npos ||
                   pixel.find("red") != std::string::npos;
        },
        30000);
    EXPECT_TRUE(red) << "the red plate is on screen";
    std::string corner =
        run("convert " + shot + " -format '%[pixel:p{900,700}]' info:- 2>/dev/null");
    EXPECT_TRUE(corner.find("255,255,255") != std::string::npos ||
                corner.find("white") != std::string::npos)
        << "the stage colour fills the rest: " << corner;

    run("xdotool mousemove --window " + windowId + " 150 80 click 1");
    std::string report;
    waitFor(
        [&] {
            char buf[128];
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fds[0], &set);
            timeval tv{0, 0};
            if (select(fds[0] + 1, &set, nullptr, nullptr, &tv) > 0) {
                ssize_t n = read(fds[0], buf, sizeof buf);
                if (n > 0) report.append(buf, size_t(n));
            }
            return report.find('\n') != std::string::npos;
        },
        20000);
    EXPECT_EQ(report, "down 150 80\n");

    kill(child, SIGTERM);  // SDL turns it into a quit request: the frame loop ends
    int status = 0;
    waitpid(child, &status, 0);
    guard.pid = 0;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(fds[0]);
}
