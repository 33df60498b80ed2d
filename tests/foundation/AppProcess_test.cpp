// Runs the built program itself, when the build has made it beside its assets.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

TEST_F(AppProcess, StartsItsMainClassAndRunsUntilClosed) {
    // `timeout` ends the program after a second; 124 says it was still running then.
    const auto result = runShell("cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 1 '" +
                                 program() + "' 2>/dev/null");
    EXPECT_EQ(result.status, 124);
    EXPECT_EQ(result.output, "");
}

}  // namespace
