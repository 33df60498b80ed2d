#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "kit/timing/Ease.h"

namespace kit {

class DisplayObject;

// The properties a tween can drive, each with its end value. Unset ones are left alone.
//     {.x = 20, .alpha = 1}
struct TweenProps {
    std::optional<double> x{}, y{}, scaleX{}, scaleY{}, alpha{};
};

enum class TweenProp { X, Y, ScaleX, ScaleY, Alpha };
inline constexpr int kTweenPropCount = 5;

// One running tween, as returned by Actuate::tween. The settings chain in any order and take
// effect as long as they are made before the tween's first step:
//     Actuate::tween(panel, 0.3, {.alpha = 0})->ease(Expo::easeOut)->onComplete(hide);
class Tween : public std::enable_shared_from_this<Tween> {
    struct Key {};

  public:
    Tween(std::shared_ptr<DisplayObject> target, double seconds, const TweenProps& props, Key);

    std::shared_ptr<Tween> ease(EaseFunction fn);
    // Seconds to wait, counted from the tween's creation, before it starts.
    std::shared_ptr<Tween> delay(double seconds);
    // Runs once the end values are set. Not run when the tween is overwritten or stopped.
    std::shared_ptr<Tween> onComplete(std::function<void()> fn);

    const std::shared_ptr<DisplayObject>& target() const { return target_; }
    // False once the tween has completed, been overwritten or been stopped.
    bool active() const { return active_; }

  private:
    friend class Actuate;
    friend class TweenQueue;

    // Moves the target for the kit clock's `now`; true once the tween has reached its end.
    bool step(int64_t now);
    void setValue(TweenProp p, double v);
    double value(TweenProp p) const;

    std::shared_ptr<DisplayObject> target_;
    int64_t createdMs_;
    double durationMs_;
    double delayMs_ = 0;
    std::array<std::optional<double>, kTweenPropCount> end_{};
    std::array<double, kTweenPropCount> start_{};
    EaseFunction ease_;
    std::function<void()> onComplete_;
    bool started_ = false;
    bool active_ = true;
    bool paused_ = false;
    int64_t pausedAtMs_ = 0;
};

}  // namespace kit
