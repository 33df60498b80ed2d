#include "kit/timing/Timer.h"

#include <algorithm>
#include <vector>

#include "kit/base/Clock.h"

namespace kit {

namespace {
// Set once the queue is gone at process exit, so a late `stop` from some destructor is harmless.
bool queueGone = false;
}  // namespace

// The running timers. Holding them here is what keeps a timer alive after its creator has let
// go of it; `stop` is what lets it die.
class TimerQueue {
  public:
    static TimerQueue& instance() {
        static TimerQueue queue;
        return queue;
    }

    ~TimerQueue() { queueGone = true; }

    void add(std::shared_ptr<Timer> timer) { timers_.push_back(std::move(timer)); }

    void remove(const Timer* timer) {
        std::erase_if(timers_, [timer](const auto& t) { return t.get() == timer; });
    }

    void stopAll() {
        auto all = std::move(timers_);
        timers_.clear();
        for (auto& t : all) t->running_ = false;
    }

    void poll(int64_t now) {
        // Timers armed during this pass (from inside a callback) wait for the next one.
        const auto due = timers_;
        for (const auto& t : due) {
            if (!t->running_ || now < t->dueMs_) continue;
            t->dueMs_ += t->delayMs_;
            // After a long stall the missed firings are dropped rather than run back to back.
            if (t->dueMs_ <= now) t->dueMs_ = now + t->delayMs_;
            if (!t->run) continue;
            // A copy: the callback may assign a new callback to its own slot.
            auto callback = t->run;
            callback();
        }
    }

    int64_t nextDue() const {
        int64_t due = FrameLoop::kNothingDue;
        for (const auto& t : timers_) {
            if (t->running_) due = std::min(due, t->dueMs_);
        }
        return due;
    }

  private:
    std::vector<std::shared_ptr<Timer>> timers_;
};

std::shared_ptr<Timer> Timer::create(int ms) {
    auto timer = std::make_shared<Timer>(ms, Key{});
    TimerQueue::instance().add(timer);
    return timer;
}

Timer::Timer(int ms, Key) : delayMs_(std::max(ms, 1)), dueMs_(Clock::nowMs() + delayMs_) {}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    if (!queueGone) TimerQueue::instance().remove(this);
}

void Timer::stopAll() {
    if (!queueGone) TimerQueue::instance().stopAll();
}

FrameStep timerFrameStep() {
    return {"timers", [](int64_t now) { TimerQueue::instance().poll(now); },
            [] { Timer::stopAll(); }, [](int64_t) { return TimerQueue::instance().nextDue(); }};
}

}  // namespace kit
