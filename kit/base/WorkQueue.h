#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kit {

// A few threads that run jobs, in the order they were posted, away from the frame thread.
// Dropping the queue drops the jobs not yet started, waits for the running ones to end and
// joins the threads: a job that waits for something must also stop waiting on its own signal.
class WorkQueue {
  public:
    explicit WorkQueue(int threads);
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    void post(std::function<void()> job);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool quitting_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace kit
