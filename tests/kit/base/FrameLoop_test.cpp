/*
 * Tests the FrameLoop singleton, which runs a list of FrameSteps on each runFrame with the clock's
 * time, resets them on reset, and tells when work is next due. A FrameStep holds a name, a
 * per-frame function, a reset function and a next-due function, and any of the three functions may
 * be null. The fixture puts the Clock on virtual time at 500 ms so times are exact. After each
 * test it empties the steps and restores the real clock, since the loop instance outlives the
 * test.
 */
#include "kit/base/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/base/Clock.h"

using kit::FrameLoop;

namespace {

class FrameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override { kit::Clock::useVirtual(500); }
    void TearDown() override {
        FrameLoop::instance().setSteps({});
        kit::Clock::useReal();
    }
    std::vector<std::string> log;

    // The step logs "name@time" on each frame and "name reset" on reset, and has no next-due
    // function.
    kit::FrameStep logging(const std::string& name) {
        return {name,
                [this, name](int64_t now) { log.push_back(name + "@" + std::to_string(now)); },
                [this, name] { log.push_back(name + " reset"); }, nullptr};
    }
};

TEST_F(FrameLoopTest, RunsStepsInListOrderAtTheClocksTimeAndResetsThemAll) {
    auto& loop = FrameLoop::instance();
    // The middle step has only null functions: it is skipped in frames and in reset.
    loop.setSteps({logging("b"), {"no reset", nullptr, nullptr, nullptr}, logging("a")});
    // The frame count is measured from here, since the singleton may already have run frames in
    // earlier tests.
    const uint64_t before = loop.frameCount();
    loop.runFrame();
    // The second frame therefore runs at 500 + 33 = 533.
    kit::Clock::advance(33);
    loop.runFrame();
    loop.reset();
    EXPECT_EQ(loop.frameCount(), before + 2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"b@500", "a@500", "b@533", "a@533", "b reset", "a reset"}));
}

// A step that replaces the list (a stage started from a handler) finishes the frame it is in
// with the steps that frame began with; the next frame runs the new list.
TEST_F(FrameLoopTest, AListReplacedInsideAFrameTakesEffectOnTheNextFrame) {
    auto& loop = FrameLoop::instance();
    loop.setSteps({{"replace",
                    [&](int64_t) {
                        log.push_back("replace");
                        // The frame in progress still runs "old@500". The next frame runs only the
                        // new list, so "replace" does not appear again.
                        loop.setSteps({logging("new")});
                    },
                    nullptr, nullptr},
                   logging("old")});
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"replace", "old@500", "new@500"}));
}

// The earliest work of any step decides; a step that cannot say is busy on every frame.
TEST_F(FrameLoopTest, NextDueIsTheEarliestWorkOfAnyStep) {
    auto& loop = FrameLoop::instance();
    auto due = [](int64_t at) {
        // due builds a step whose next-due function returns a fixed time.
        return kit::FrameStep{"due", [](int64_t) {}, nullptr, [at](int64_t) { return at; }};
    };
    const kit::FrameStep unknown{"unknown", [](int64_t) {}, nullptr, nullptr};
    const kit::FrameStep notRun{"not run", nullptr, nullptr, nullptr};
    struct Case {
        std::vector<kit::FrameStep> steps;
        int64_t expected;
    };
    const Case cases[] = {
        {{}, FrameLoop::kNothingDue},
        {{due(FrameLoop::kNothingDue), notRun}, FrameLoop::kNothingDue},
        {{due(900), due(700), due(FrameLoop::kNothingDue)}, 700},
        {{due(900), unknown}, 500},
        {{due(400), due(900)}, 500},  // overdue work is due now
    };
    for (const Case& c : cases) {
        loop.setSteps(c.steps);
        EXPECT_EQ(loop.nextDueMs(500), c.expected) << c.steps.size() << " steps";
    }
}

TEST_F(FrameLoopTest, WakeCallsTheInstalledWakerOnly) {
    // Static, so the lambda passed to setWaker can reach it without captures.
    static int wakes = 0;
    wakes = 0;
    // With no waker installed, wake does nothing. Of the three calls, only the middle one counts.
    FrameLoop::wake();
    FrameLoop::setWaker([] { ++wakes; });
    FrameLoop::wake();
    FrameLoop::setWaker(nullptr);
    FrameLoop::wake();
    EXPECT_EQ(wakes, 1);
}

}  // namespace
