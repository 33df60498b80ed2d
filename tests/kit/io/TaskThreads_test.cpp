#include "kit/io/TaskThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

using kit::io::TaskThreads;

// Every task has a thread of its own at once: tasks that wait for each other all finish, which
// tasks queued behind each other never would.
TEST(TaskThreads, TasksRunAtOnceAndAreWaitedForTogether) {
    constexpr int kTasks = 12;
    std::atomic<int> arrived{0}, finished{0};
    {
        TaskThreads tasks;
        for (int i = 0; i < kTasks; ++i)
            tasks.run([&] {
                ++arrived;
                arrived.notify_all();
                for (int seen = arrived.load(); seen < kTasks; seen = arrived.load())
                    arrived.wait(seen);
                ++finished;
            });
        tasks.wait();
        EXPECT_EQ(finished.load(), kTasks);
        tasks.run([&] { ++finished; });
    }  // and the last one by the end of the group
    EXPECT_EQ(finished.load(), kTasks + 1);
}

// A thread is kept after its task: later tasks run on threads that ran earlier ones.
TEST(TaskThreads, LaterTasksTakeTheThreadsOfEarlierOnes) {
    std::set<std::thread::id> first, later;
    std::mutex mutex;
    auto note = [&](std::set<std::thread::id>& ids) {
        return [&] {
            std::lock_guard lock(mutex);
            ids.insert(std::this_thread::get_id());
        };
    };
    {
        TaskThreads tasks;
        for (int i = 0; i < 3; ++i) tasks.run(note(first));
    }
    for (int round = 0; round < 3; ++round) {
        TaskThreads tasks;
        tasks.run(note(later));
    }
    ASSERT_FALSE(later.empty());
    for (const auto& id : later) EXPECT_TRUE(first.count(id)) << "a new thread was started";
}

}  // namespace
