/*
 * Drives one display object's properties from the values they hold when the tween starts to the
 * end values it was given. The constructor stores each set property at its TweenProp index, and
 * step, called by the tween queue each frame, skips unset slots throughout. The chained setters
 * return shared_from_this, so the tween must already be owned by a shared_ptr, as make_shared in
 * Actuate::tween ensures.
 */
#include "kit/timing/Tween.h"

#include <algorithm>
#include <cmath>

#include "kit/base/Clock.h"
#include "kit/display/DisplayObject.h"

namespace kit {

namespace {
// NaN, infinities, zero and negatives all become 0 ms; 0.25 s becomes 250 ms.
double toMs(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds * 1000 : 0;
}
}  // namespace

Tween::Tween(std::shared_ptr<DisplayObject> target, double seconds, const TweenProps& props, Key)
    : target_(std::move(target)), createdMs_(Clock::nowMs()), durationMs_(toMs(seconds)) {
    end_[static_cast<int>(TweenProp::X)] = props.x;
    end_[static_cast<int>(TweenProp::Y)] = props.y;
    end_[static_cast<int>(TweenProp::ScaleX)] = props.scaleX;
    end_[static_cast<int>(TweenProp::ScaleY)] = props.scaleY;
    end_[static_cast<int>(TweenProp::Alpha)] = props.alpha;
}

std::shared_ptr<Tween> Tween::ease(EaseFunction fn) {
    ease_ = std::move(fn);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::delay(double seconds) {
    // Once started, the start time is fixed, so a later delay is ignored.
    if (!started_) delayMs_ = toMs(seconds);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return shared_from_this();
}

double Tween::value(TweenProp p) const {
    switch (p) {
        case TweenProp::X:
            return target_->x();
        case TweenProp::Y:
            return target_->y();
        case TweenProp::ScaleX:
            return target_->scaleX();
        case TweenProp::ScaleY:
            return target_->scaleY();
        case TweenProp::Alpha:
            return target_->alpha();
    }
    return 0;
}

void Tween::setValue(TweenProp p, double v) {
    switch (p) {
        case TweenProp::X:
            target_->setX(v);
            break;
        case TweenProp::Y:
            target_->setY(v);
            break;
        case TweenProp::ScaleX:
            target_->setScaleX(v);
            break;
        case TweenProp::ScaleY:
            target_->setScaleY(v);
            break;
        case TweenProp::Alpha:
            target_->setAlpha(v);
            break;
    }
}

bool Tween::step(int64_t now) {
    // TweenQueue::resumeAll moves createdMs_ forward by the time spent paused, so a pause also
    // holds back the start.
    const double startMs = double(createdMs_) + delayMs_;
    if (double(now) < startMs) return false;
    if (!started_) {
        started_ = true;
        // Start values are read once, at the first step on or after the start time, so the tween
        // moves from whatever the target holds then.
        for (int i = 0; i < kTweenPropCount; ++i)
            if (end_[i]) start_[i] = value(static_cast<TweenProp>(i));
    }
    // Created at 1000 ms with delay 200 and duration 500, a step at 1450 gives k = 0.5, the Expo
    // share 1 - 2^-5 = 0.96875, and x from 0 to 100 becomes 96.875; a zero duration gives k = 1 at
    // once.
    const double k = durationMs_ > 0 ? (double(now) - startMs) / durationMs_ : 1;
    if (k >= 1) {
        for (int i = 0; i < kTweenPropCount; ++i)
            if (end_[i]) setValue(static_cast<TweenProp>(i), *end_[i]);
        return true;
    }
    const double share = ease_ ? ease_(k) : Expo::easeOut(k);
    for (int i = 0; i < kTweenPropCount; ++i)
        if (end_[i])
            setValue(static_cast<TweenProp>(i), start_[i] + (*end_[i] - start_[i]) * share);
    return false;
}

}  // namespace kit
