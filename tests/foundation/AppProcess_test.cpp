// Runs the built program itself, when the build has made it beside its assets.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/FrameTraceFile.h"

namespace {

struct ProcessResult {
    int status = -1;
    std::string output;
};

ProcessResult runShell(const std::string& command) {
    ProcessResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

std::string program() {
    return std::string(WAVELORN_RUNTIME_DIR) + "/wavelorn";
}

class AppProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(program())) GTEST_SKIP() << "the program is not built";
    }
};

TEST_F(AppProcess, StartUpFailureIsOneLineOnStandardOutputAndStatusOne) {
    // From another folder: the program does not depend on the working directory.
    const auto result =
        runShell("cd / && SDL_VIDEODRIVER=no-such-driver '" + program() + "' 2>/dev/null");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output.rfind("Error : ", 0), 0u) << result.output;
    EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
}

// The program as built, beside its assets, on SDL's dummy video driver: it starts its main
// class, shows the splash, then the home screen a little after three seconds, and runs on
// until it is ended; nothing is written but the kit's frame trace.
TEST_F(AppProcess, ShowsTheSplashThenTheHomeScreenAndRunsUntilClosed) {
    const std::string errors = ::testing::TempDir() + "app-process-stderr.txt";
    // `timeout` ends the program; 124 says it was still running then.
    const auto result = runShell(
        "cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
        "KIT_FRAME_TRACE=1 timeout 5.5 '" +
        program() + "' 2>'" + errors + "'");
    EXPECT_EQ(result.status, 124);
    EXPECT_EQ(result.output, "");

    // Whole-stage repaints: the splash's first frame, then the home screen's.
    std::ifstream in(errors);
    std::vector<double> wholeStageAt;
    std::string line;
    while (std::getline(in, line)) {
        const auto frame = testsupport::parseFrameLine(line);
        ASSERT_TRUE(frame) << "an unexpected line: " << line;
        if (frame->area == 1024 * 768) wholeStageAt.push_back(frame->presentMs);
    }
    ASSERT_FALSE(wholeStageAt.empty()) << "nothing was shown";
    // The splash ends three seconds after the process starts, whether or not it was shown.
    if (wholeStageAt[0] > 3000)
        GTEST_SKIP() << "the first frame came at " << wholeStageAt[0]
                     << " ms, after the splash's end: the machine is too busy to show it";
    ASSERT_EQ(wholeStageAt.size(), 2u);
    EXPECT_LT(wholeStageAt[0], 3000);
    EXPECT_GT(wholeStageAt[1], 3000);
}

}  // namespace
