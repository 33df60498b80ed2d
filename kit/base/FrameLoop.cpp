/*
 * The steps sit behind a shared pointer to an immutable list. runFrame, nextDueMs and reset each
 * copy that pointer first, so a setSteps made from inside a step does not disturb the walk in
 * progress.
 */
#include "kit/base/FrameLoop.h"

#include <algorithm>
#include <atomic>

#include "kit/base/Clock.h"

namespace kit {

FrameLoop& FrameLoop::instance() {
    static FrameLoop loop;
    return loop;
}

void FrameLoop::setSteps(std::vector<FrameStep> steps) {
    steps_ = std::make_shared<const std::vector<FrameStep>>(std::move(steps));
}

void FrameLoop::runFrame() {
    ++frames_;
    // Read once per frame, so every step of one frame sees the same time.
    const int64_t now = Clock::nowMs();
    const auto steps = steps_;
    for (const auto& step : *steps) {
        if (step.run) step.run(now);
    }
}

int64_t FrameLoop::nextDueMs(int64_t nowMs) const {
    int64_t due = kNothingDue;
    const auto steps = steps_;
    for (const auto& step : *steps) {
        if (!step.run) continue;
        // A step without nextDue works every frame, so nothing can be later than now; any due time
        // at or before now also ends the search.
        if (!step.nextDue) return nowMs;
        due = std::min(due, step.nextDue(nowMs));
        if (due <= nowMs) return nowMs;
    }
    return due;
}

namespace {
// Constant-initialised, so that a sound ending late in the process's exit finds it valid.
constinit std::atomic<void (*)()> installedWaker{nullptr};
}  // namespace

void FrameLoop::wake() {
    if (auto waker = installedWaker.load()) waker();
}

void FrameLoop::setWaker(void (*waker)()) {
    installedWaker.store(waker);
}

void FrameLoop::reset() {
    const auto steps = steps_;
    for (const auto& step : *steps) {
        if (step.reset) step.reset();
    }
}

}  // namespace kit
