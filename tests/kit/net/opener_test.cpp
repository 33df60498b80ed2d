// The desktop's URL opener as the link functions start it. No real opener runs here: PATH
// points at a folder that holds either nothing or a stand-in "xdg-open" script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kit/base/Error.h"
#include "kit/base/FrameLoop.h"
#include "kit/base/Trace.h"
#include "kit/net/DesktopOpener.h"
#include "kit/net/LinkRecorder.h"
#include "kit/net/Links.h"
#include "kit/stage/KitStartup.h"
#include "kit/stage/Lib.h"

namespace {

namespace fs = std::filesystem;

class DesktopOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::startKit();
        folder_ = fs::temp_directory_path() / ("opener-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        if (const char* path = std::getenv("PATH")) savedPath_ = path;
        ::setenv("PATH", folder_.c_str(), 1);
        kit::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }

    void TearDown() override {
        // An opener the test left waiting is let go, and collected.
        std::ofstream(folder_ / "gate");
        framesUntil([] { return kit::net::openersRunning() == 0; });
        kit::setTraceSink(nullptr);
        ::setenv("PATH", savedPath_.c_str(), 1);
        fs::remove_all(folder_);
    }

    // A stand-in opener: a shell script with this body.
    void installOpener(const std::string& body) {
        const fs::path opener = folder_ / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(opener, fs::perms::owner_all);
    }

    static bool framesUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            kit::FrameLoop::instance().runFrame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path file(const std::string& name) const { return folder_ / name; }

    std::vector<std::string> traces;

  private:
    fs::path folder_;
    std::string savedPath_;
};

TEST_F(DesktopOpenerTest, NoOpenerInstalledRaisesTheKitError) {
    EXPECT_THROW(kit::openWebLink("https://example.com/a"), kit::Error);
    EXPECT_THROW(kit::Lib::getURL("https://example.com/b", "_blank"), kit::Error);
    // The bridge keeps its own promise: false and a trace line, nothing thrown.
    EXPECT_FALSE(kit::PDLServiceCall("palm://com.palm.applicationManager/open",
                                     R"({"target":"https://example.com/c"})"));
    ASSERT_EQ(traces.size(), 3u);
    for (const auto& line : traces) EXPECT_NE(line.find("xdg-open"), std::string::npos) << line;
    EXPECT_EQ(kit::net::openersRunning(), 0u);
}

// The address reaches the opener as one argument, untouched by any shell, and the call returns
// while the opener is still busy (it waits here until the test opens its gate).
TEST_F(DesktopOpenerTest, TheOpenerGetsTheAddressAndIsNotWaitedFor) {
    // Only the shell's own commands and full paths: PATH holds nothing else.
    installOpener(R"(printf '%s' "$1" > "$0.argument"
n=0
while [ ! -e "${0%/*}/gate" ] && [ $n -lt 2000 ]; do /bin/sleep 0.01; n=$((n+1)); done)");
    const std::string link = "https://example.com/?a=1&b=$(touch%20x);c='d'#e";
    kit::openWebLink(link);
    kit::FrameLoop::instance().runFrame();
    EXPECT_EQ(kit::net::openersRunning(), 1u);
    EXPECT_FALSE(fs::exists(file("gate")));

    std::ofstream(file("gate"));
    ASSERT_TRUE(framesUntil([] { return kit::net::openersRunning() == 0; }));
    std::ifstream argument(file("xdg-open.argument"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(argument), {}), link);
    EXPECT_FALSE(fs::exists(file("x")));
    EXPECT_TRUE(traces.empty());
}

TEST_F(DesktopOpenerTest, AnOpenerThatFailsIsTracedWhenItEnds) {
    installOpener("exit 3");
    kit::openWebLink("https://example.com/failing");
    ASSERT_TRUE(framesUntil([] { return kit::net::openersRunning() == 0; }));
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("status 3"), std::string::npos) << traces[0];
    EXPECT_NE(traces[0].find("https://example.com/failing"), std::string::npos) << traces[0];
}

// With KIT_LINK_RECORD set, links are written to its file, one a line, and no opener is
// started, even when one is installed; refused links are not written. An unwritable record is
// a failure like a missing opener.
TEST_F(DesktopOpenerTest, TheLinkRecordTakesTheOpenersPlace) {
    installOpener("touch \"$0.ran\"");
    const fs::path record = file("links.txt");
    ::setenv(kit::net::kLinkRecordVariable, record.c_str(), 1);
    kit::openWebLink("https://example.com/one");
    EXPECT_THROW(kit::openWebLink("file:///etc/passwd"), kit::Error);
    EXPECT_TRUE(kit::PDLServiceCall("palm://com.palm.applicationManager/open",
                                    R"({"target":"https://example.com/two"})"));
    EXPECT_EQ(kit::net::openersRunning(), 0u);
    std::ifstream in(record);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "https://example.com/one\nhttps://example.com/two\n");

    ::setenv(kit::net::kLinkRecordVariable, file("no-such-folder/links.txt").c_str(), 1);
    EXPECT_THROW(kit::openWebLink("https://example.com/three"), kit::Error);
    ::unsetenv(kit::net::kLinkRecordVariable);
    kit::FrameLoop::instance().runFrame();
    EXPECT_FALSE(fs::exists(file("xdg-open.ran")));
}

}  // namespace
