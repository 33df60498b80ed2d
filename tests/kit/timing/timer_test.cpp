/*
 * Runs kit::Timer under the virtual frames of VirtualFramesTest: each frame(ms) moves Clock::nowMs
 * on by ms and runs a pass in which due timers call run. The cases fix when a timer fires, what
 * stop and the frame loop's reset do, and how callbacks that stop, arm or replace timers affect
 * the pass under way.
 */
#include "kit/timing/Timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/base/Clock.h"
#include "kit/base/FrameLoop.h"
#include "support/VirtualFrames.h"

namespace {

class TimerTest : public testsupport::VirtualFramesTest {};

// Due times stay on the 100 ms grid: 33 ms frames first reach 100 at 132, 200 at 231 and 300 at
// 330, not 100 ms after each firing.
TEST_F(TimerTest, FiresOnTheFirstFrameAtOrPastEachDueTime) {
    std::vector<int64_t> fired;
    auto timer = kit::Timer::create(100);
    timer->run = [&] { fired.push_back(kit::Clock::nowMs()); };
    for (int i = 0; i < 30; ++i) frame(33);
    EXPECT_EQ(fired, (std::vector<int64_t>{132, 231, 330, 429, 528, 627, 726, 825, 924}));
}

TEST_F(TimerTest, FiresAtMostOncePerFrameAndDropsMissedFirings) {
    int count = 0;
    auto timer = kit::Timer::create(10);
    timer->run = [&] { ++count; };
    frame(100);
    EXPECT_EQ(count, 1);
    // A long stall is not made up for with a burst of firings on the following frames.
    frame(5000);
    EXPECT_EQ(count, 2);
    for (int i = 0; i < 9; ++i) frame(1);
    EXPECT_EQ(count, 2);
    frame(1);
    EXPECT_EQ(count, 3);
}

TEST_F(TimerTest, StopInsideRunEndsIt) {
    int count = 0;
    auto timer = kit::Timer::create(50);
    timer->run = [&] {
        ++count;
        timer->stop();
    };
    for (int i = 0; i < 10; ++i) frame(50);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timer->running());
}

// The idle pattern of a placed object: each firing stops the running timer and arms a new
// one with another interval.
TEST_F(TimerTest, RearmingFromItsOwnCallbackFiresOncePerArming) {
    struct Owner {
        std::shared_ptr<kit::Timer> timer;
        std::vector<int64_t> fired;
        int nextDelay = 100;
        void arm() {
            if (timer) timer->stop();
            timer = kit::Timer::create(nextDelay);
            nextDelay += 100;
            timer->run = [this] {
                fired.push_back(kit::Clock::nowMs());
                arm();
            };
        }
    } owner;
    owner.arm();  // 100 ms, then 200, then 300
    for (int i = 0; i < 70; ++i) frame(10);
    // Each arming waits 100 ms more than the last: 100, 100 + 200 = 300, 300 + 300 = 600; 700 ms
    // of frames stop short of 1000.
    EXPECT_EQ(owner.fired, (std::vector<int64_t>{100, 300, 600}));
    // Stopped here because the kit keeps a running timer alive and its callback captures owner's
    // this.
    owner.timer->stop();
}

TEST_F(TimerTest, TimerArmedInsideACallbackWaitsForTheNextPass) {
    int inner = 0;
    std::shared_ptr<kit::Timer> armed;
    auto outer = kit::Timer::create(10);
    outer->run = [&] {
        outer->stop();
        // Armed during the pass: even with delay 0 it does not run until the next frame.
        armed = kit::Timer::create(0);  // due on every frame from now on
        armed->run = [&] { ++inner; };
    };
    frame(10);
    EXPECT_EQ(inner, 0);
    frame(10);
    EXPECT_EQ(inner, 1);
    armed->stop();
}

TEST_F(TimerTest, TimerStoppedByAnEarlierCallbackOfTheSamePassDoesNotFire) {
    int secondCount = 0;
    auto first = kit::Timer::create(10);
    auto second = kit::Timer::create(10);
    second->run = [&] { ++secondCount; };
    // The test relies on first, created first, being run before second within the same pass.
    first->run = [&] { second->stop(); };
    frame(10);
    frame(10);
    EXPECT_EQ(secondCount, 0);
    first->stop();
}

TEST_F(TimerTest, KitKeepsARunningTimerAliveUntilStopped) {
    int count = 0;
    std::weak_ptr<kit::Timer> weak;
    {
        auto timer = kit::Timer::create(10);
        timer->run = [&] { ++count; };
        weak = timer;
    }
    frame(10);
    frame(10);
    EXPECT_EQ(count, 2);
    ASSERT_FALSE(weak.expired());
    weak.lock()->stop();
    // Stop drops the kit's reference, the only one left, so the timer is freed at once.
    EXPECT_TRUE(weak.expired());
    frame(10);
    EXPECT_EQ(count, 2);
}

TEST_F(TimerTest, EmptyCallbackIsPassedOver) {
    auto timer = kit::Timer::create(10);
    frame(10);
    int count = 0;
    timer->run = [&] { ++count; };
    frame(10);
    EXPECT_EQ(count, 1);
    timer->stop();
    timer->stop();
}

TEST_F(TimerTest, CallbackMayReplaceItsOwnSlot) {
    std::vector<int> calls;
    auto timer = kit::Timer::create(10);
    // A raw pointer rather than timer itself: a shared_ptr stored in the timer's own run would
    // keep it alive in a cycle.
    timer->run = [&calls, t = timer.get()] {
        calls.push_back(1);
        t->run = [&calls] { calls.push_back(2); };
    };
    frame(10);
    frame(10);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    timer->stop();
}

TEST_F(TimerTest, StageResetStopsEveryTimer) {
    int count = 0;
    auto timer = kit::Timer::create(10);
    timer->run = [&] { ++count; };
    kit::FrameLoop::instance().reset();
    frame(10);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(timer->running());
}

}  // namespace
