/*
 * Tests how DecodeBudget shares a fixed amount among callers through acquire, release and inUse. A
 * request larger than the limit is refused at once, and a request that is too large only for now
 * blocks its caller. A blocked caller gets its share once release frees room, and gets false if
 * its stop token fires. The waiting tests run acquire on a second thread and watch an atomic
 * `outcome`, where -1 means acquire has not returned yet.
 */
#include "kit/display/DecodeBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using kit::image::DecodeBudget;

namespace {

// Waits, a bounded time, for `done` to hold.
template <class Done>
bool eventually(Done done) {
    // The deadline uses steady_clock, so changes to the wall clock cannot stretch or cut it short.
    // If `done` is still false after 5 s, eventually returns false and the test fails instead of
    // hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(DecodeBudget, RefusesAtOnceWhatCanNeverFit) {
    DecodeBudget budget;
    // 101 can never fit under a limit of 100, so acquire returns false right away and does not
    // block the test.
    EXPECT_FALSE(budget.acquire(101, 100, {}));
    // A request equal to the whole limit is allowed.
    EXPECT_TRUE(budget.acquire(100, 100, {}));
    EXPECT_EQ(budget.inUse(), 100u);
    budget.release(100);
    EXPECT_EQ(budget.inUse(), 0u);
}

TEST(DecodeBudget, WaitsForRoomAndGetsItWhenSomeoneGivesBack) {
    DecodeBudget budget;
    ASSERT_TRUE(budget.acquire(60, 100, {}));
    std::atomic<int> outcome{-1};
    std::thread waiter([&] { outcome = budget.acquire(50, 100, {}) ? 1 : 0; });
    // The 50 ms sleep only gives the waiter time to reach acquire; it does not prove that the
    // waiter is blocked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(outcome, -1);  // still waiting: 60 + 50 is over 100
    budget.release(60);
    EXPECT_TRUE(eventually([&] { return outcome != -1; }));
    waiter.join();
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(budget.inUse(), 50u);
    budget.release(50);
}

TEST(DecodeBudget, StopEndsAWait) {
    DecodeBudget budget;
    ASSERT_TRUE(budget.acquire(100, 100, {}));
    std::stop_source stop;
    std::atomic<int> outcome{-1};
    std::thread waiter([&] { outcome = budget.acquire(1, 100, stop.get_token()) ? 1 : 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop.request_stop();
    EXPECT_TRUE(eventually([&] { return outcome != -1; }));
    waiter.join();
    // A stopped wait returns false and takes nothing, so inUse stays at the 100 held by the main
    // thread.
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(budget.inUse(), 100u);
    budget.release(100);
}
