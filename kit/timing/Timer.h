#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "kit/base/FrameLoop.h"

namespace kit {

// A repeating timer with a callback slot. It is polled on the main thread by the frame loop, so
// `run` always runs between frames, never on another thread, and fires at most once per frame.
// The kit keeps a running timer alive until it is stopped; a stopped timer never fires again.
//
//     auto t = kit::Timer::create(8000);
//     t->run = [this] { poll(); };
//     ...
//     t->stop();
class Timer {
    struct Key {};

  public:
    // Arms a timer that fires every `ms` milliseconds (below 1 counts as 1: every frame) from
    // now, by the kit clock.
    static std::shared_ptr<Timer> create(int ms);

    Timer(int ms, Key);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Called on each firing; an empty slot is passed over.
    std::function<void()> run;

    // Safe at any time, also from inside `run` and more than once.
    void stop();
    bool running() const { return running_; }
    int delayMs() const { return delayMs_; }

    // Stops every running timer (a stage being torn down).
    static void stopAll();

  private:
    friend class TimerQueue;
    int delayMs_;
    int64_t dueMs_;
    bool running_ = true;
};

// The timers' share of every frame: due timers run; a reset stops them all.
FrameStep timerFrameStep();

}  // namespace kit
