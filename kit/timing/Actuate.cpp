#include "kit/timing/Actuate.h"

#include <algorithm>
#include <vector>

#include "kit/base/Clock.h"
#include "kit/base/Trace.h"

namespace kit {

// The tweens still to run, in creation order. Holding them here keeps them (and through them
// their targets) alive until they end.
class TweenQueue {
  public:
    static TweenQueue& instance() {
        static TweenQueue queue;
        return queue;
    }

    void add(std::shared_ptr<Tween> tween) { tweens_.push_back(std::move(tween)); }

    // Takes the given properties away from the target's running tweens.
    void overwrite(const Tween& incoming) {
        for (auto& t : tweens_) {
            if (!t->active_ || t->target_ != incoming.target_) continue;
            bool left = false;
            for (int i = 0; i < kTweenPropCount; ++i) {
                if (incoming.end_[i]) t->end_[i].reset();
                left = left || t->end_[i].has_value();
            }
            if (!left) t->active_ = false;
        }
        std::erase_if(tweens_, [](const auto& t) { return !t->active_; });
    }

    void step(int64_t now) {
        // Tweens started during this step (from a completion callback) first move next frame.
        const auto running = tweens_;
        for (const auto& t : running) {
            if (!t->active_ || t->paused_) continue;
            if (!t->step(now)) continue;
            // Retired before its callback, so that a tween the callback starts on the same
            // target is not swept away with it.
            t->active_ = false;
            std::erase(tweens_, t);
            auto done = std::move(t->onComplete_);
            t->onComplete_ = nullptr;
            if (done) done();
        }
    }

    void pauseAll() {
        const int64_t now = Clock::nowMs();
        for (auto& t : tweens_) {
            if (t->paused_) continue;
            t->paused_ = true;
            t->pausedAtMs_ = now;
        }
    }

    void resumeAll() {
        const int64_t now = Clock::nowMs();
        for (auto& t : tweens_) {
            if (!t->paused_) continue;
            t->paused_ = false;
            t->createdMs_ += now - t->pausedAtMs_;
        }
    }

    void stopAll() {
        auto all = std::move(tweens_);
        tweens_.clear();
        for (auto& t : all) t->active_ = false;
    }

    bool empty() const { return tweens_.empty(); }

  private:
    std::vector<std::shared_ptr<Tween>> tweens_;
};

std::shared_ptr<Tween> Actuate::tween(std::shared_ptr<DisplayObject> target, double seconds,
                                      const TweenProps& props, bool overwrite) {
    const bool hasTarget = target != nullptr;
    auto t = std::make_shared<Tween>(std::move(target), seconds, props, Tween::Key{});
    if (!hasTarget) {
        // Still a descriptor that can be chained, but one that never runs.
        trace("tween of a null target ignored");
        t->active_ = false;
        return t;
    }
    auto& queue = TweenQueue::instance();
    if (overwrite) queue.overwrite(*t);
    queue.add(t);
    return t;
}

void Actuate::pauseAll() {
    TweenQueue::instance().pauseAll();
}
void Actuate::resumeAll() {
    TweenQueue::instance().resumeAll();
}
void Actuate::stopAll() {
    TweenQueue::instance().stopAll();
}

FrameStep tweenFrameStep() {
    // A tween moves on every frame, also while it waits out its delay.
    return {
        "tweens", [](int64_t now) { TweenQueue::instance().step(now); }, [] { Actuate::stopAll(); },
        [](int64_t now) { return TweenQueue::instance().empty() ? FrameLoop::kNothingDue : now; }};
}

}  // namespace kit
