#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>

namespace kit::io {

// Tasks that run at once, each on a thread of its own, and are waited for together. The threads
// are kept for a while after their task, and a later task takes an idle one: starting a thread
// and taking it down again costs about as much as a band of a picture takes to encode.
class TaskThreads {
  public:
    TaskThreads() = default;
    // Waits for the tasks still running.
    ~TaskThreads() { wait(); }
    TaskThreads(const TaskThreads&) = delete;
    TaskThreads& operator=(const TaskThreads&) = delete;

    // Starts `task` on a thread of its own: a kept idle one when there is one (the one idle the
    // shortest time, whose memory is the most likely still at hand), else a new one.
    // Throws std::system_error, as std::thread does, when no thread can be had. The task must
    // not throw.
    void run(std::function<void()> task);
    // Returns once every task run so far has returned.
    void wait();

  private:
    std::mutex mutex_;
    std::condition_variable allDone_;
    int running_ = 0;
};

}  // namespace kit::io
