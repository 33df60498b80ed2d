#include "kit/base/FrameLoop.h"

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
    const int64_t now = Clock::nowMs();
    const auto steps = steps_;
    for (const auto& step : *steps) {
        if (step.run) step.run(now);
    }
}

void FrameLoop::reset() {
    const auto steps = steps_;
    for (const auto& step : *steps) {
        if (step.reset) step.reset();
    }
}

}  // namespace kit
