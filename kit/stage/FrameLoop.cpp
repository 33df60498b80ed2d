#include "kit/stage/FrameLoop.h"

#include <algorithm>

#include "kit/base/Clock.h"
#include "kit/events/EventDispatcher.h"

namespace kit {

FrameLoop& FrameLoop::instance() {
    static FrameLoop loop;
    return loop;
}

void FrameLoop::addStep(FramePhase phase, Step step) {
    // Kept sorted by phase; a new step goes after the existing steps of its phase.
    auto at = std::upper_bound(steps_.begin(), steps_.end(), phase,
                               [](FramePhase p, const auto& s) { return p < s.first; });
    steps_.insert(at, {phase, std::move(step)});
}

void FrameLoop::runFrame() {
    ++frames_;
    const int64_t now = Clock::nowMs();
    bool broadcast = false;
    // Copied: a step may register further steps (a first timer created inside a handler).
    auto steps = steps_;
    for (auto& [phase, step] : steps) {
        if (!broadcast && phase >= FramePhase::EnterFrame) {
            EventDispatcher::broadcastEnterFrame();
            broadcast = true;
        }
        step(now);
    }
    if (!broadcast) EventDispatcher::broadcastEnterFrame();
}

void FrameLoop::addResetHook(std::function<void()> hook) {
    resetHooks_.push_back(std::move(hook));
}

void FrameLoop::reset() {
    for (auto& h : resetHooks_) h();
}

}  // namespace kit
