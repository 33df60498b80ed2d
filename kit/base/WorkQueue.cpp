/*
 * Runs posted jobs on threads started by the constructor; each thread takes the oldest job under
 * the mutex and sleeps on the condition variable while there is none. The destructor sets the quit
 * flag, swaps out the queued jobs and joins the threads. After that, post drops new jobs.
 */
#include "kit/base/WorkQueue.h"

namespace kit {

WorkQueue::WorkQueue(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkQueue::~WorkQueue() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
        dropped.swap(jobs_);
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
    // `dropped` goes here, outside the lock: a job's captures may post or take locks of their own.
}

void WorkQueue::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (quitting_) return;
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void WorkQueue::run() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return quitting_ || !jobs_.empty(); });
            // The quit flag is checked first, so a woken thread returns once quitting without
            // taking another job.
            if (quitting_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace kit
