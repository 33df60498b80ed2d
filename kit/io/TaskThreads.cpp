#include "kit/io/TaskThreads.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace kit::io {
namespace {

// How long a thread waits for another task before it ends.
constexpr auto kKeptFor = std::chrono::seconds(10);

// The process's idle threads. Each waits on its own condition for a task (or the end), so a
// task wakes exactly the thread it was given to.
class ThreadKeeper {
  public:
    static ThreadKeeper& shared() {
        static ThreadKeeper keeper;
        return keeper;
    }

    // done runs once the thread is idle again, so a task run after it finds the thread kept.
    void run(std::function<void()> task, std::function<void()> done) {
        std::unique_lock lock(mutex_);
        if (!idle_.empty()) {
            Worker* worker = idle_.back();
            idle_.pop_back();
            worker->task = std::move(task);
            worker->done = std::move(done);
            worker->wake.notify_one();
            return;
        }
        auto worker = std::make_unique<Worker>();
        worker->task = std::move(task);
        worker->done = std::move(done);
        std::thread thread(&ThreadKeeper::serve, this, worker.get());
        thread.detach();
        worker.release();  // the thread owns it now
        ++threads_;
    }

    // At the end of the process: idle threads end, and none is left using the keeper.
    ~ThreadKeeper() {
        std::unique_lock lock(mutex_);
        ending_ = true;
        for (Worker* worker : idle_) worker->wake.notify_one();
        allGone_.wait(lock, [&] { return threads_ == 0; });
    }

  private:
    struct Worker {
        std::condition_variable wake;
        std::function<void()> task;
        std::function<void()> done;
    };

    void serve(Worker* worker) noexcept {
        std::unique_lock lock(mutex_);
        // The thread that started this one holds the lock until the worker is counted.
        while (worker->task) {
            std::function<void()> task = std::move(worker->task);
            worker->task = nullptr;
            lock.unlock();
            task();
            task = nullptr;  // what it holds goes before the thread is given out again
            lock.lock();
            std::function<void()> done = std::move(worker->done);
            worker->done = nullptr;
            if (!ending_) idle_.push_back(worker);
            done();
            if (ending_) break;
            worker->wake.wait_for(lock, kKeptFor, [&] { return worker->task || ending_; });
            if (!worker->task) idle_.erase(std::find(idle_.begin(), idle_.end(), worker));
        }
        delete worker;
        --threads_;
        allGone_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable allGone_;
    std::vector<Worker*> idle_;
    int threads_ = 0;
    bool ending_ = false;
};

}  // namespace

void TaskThreads::run(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        ++running_;
    }
    try {
        ThreadKeeper::shared().run(std::move(task), [this] {
            // Notified under the lock: the waiter cannot return, and this object cannot go,
            // before the lock is let go, after which nothing of it is touched.
            std::lock_guard lock(mutex_);
            if (--running_ == 0) allDone_.notify_all();
        });
    } catch (...) {
        std::lock_guard lock(mutex_);
        --running_;
        throw;
    }
}

void TaskThreads::wait() {
    std::unique_lock lock(mutex_);
    allDone_.wait(lock, [&] { return running_ == 0; });
}

}  // namespace kit::io
