#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LocalHttpServer.h"
#include "kit/base/Clock.h"
#include "kit/base/FrameLoop.h"
#include "kit/base/Trace.h"
#include "kit/net/DownloadLimits.h"
#include "kit/net/Transfers.h"
#include "kit/stage/KitStartup.h"

namespace nettest {

// Runs frames against the real clock (downloads take real time) with a local server, short
// timeouts and trace lines captured.
class NetFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::startKit();
        kit::Clock::useReal();
        // Loopback traffic must not be sent to a proxy from the environment.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        saved_ = kit::downloadLimits();
        kit::DownloadLimits limits = saved_;
        limits.connectTimeoutMs = 2000;
        limits.totalTimeoutMs = 3000;
        kit::setDownloadLimits(limits);
        kit::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }

    void TearDown() override {
        kit::FrameLoop::instance().reset();
        kit::setDownloadLimits(saved_);
        kit::setTraceSink(nullptr);
    }

    static void frame() { kit::FrameLoop::instance().runFrame(); }

    // Frames until `done` holds or a generous deadline passes; true when it held.
    static bool framesUntil(const std::function<bool()>& done, int deadlineMs = 8000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
        while (std::chrono::steady_clock::now() < end) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    static bool allSettled() {
        return framesUntil([] { return kit::net::transfersPending() == 0; });
    }

    static void setLimit(const std::function<void(kit::DownloadLimits&)>& change) {
        kit::DownloadLimits limits = kit::downloadLimits();
        change(limits);
        kit::setDownloadLimits(limits);
    }

    bool traced(const std::string& part) const {
        for (auto& line : traces)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    LocalHttpServer server;
    std::vector<std::string> traces;

  private:
    kit::DownloadLimits saved_;
};

}  // namespace nettest
