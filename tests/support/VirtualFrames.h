#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/base/Clock.h"
#include "kit/base/FrameLoop.h"
#include "kit/stage/KitStartup.h"

namespace testsupport {

// Runs frames by hand on the virtual clock; the kit's services are reset after each case.
class VirtualFramesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::startKit();
        kit::Clock::useVirtual(0);
    }
    void TearDown() override {
        kit::FrameLoop::instance().reset();
        kit::Clock::useReal();
    }
    // Moves the clock on by `ms`, then runs one frame.
    static void frame(int64_t ms) {
        kit::Clock::advance(ms);
        kit::FrameLoop::instance().runFrame();
    }
};

}  // namespace testsupport
