/*
 * Easing curves mapping a tween's progress k to the share of the way covered; Elastic::easeOutWith
 * captures its settings in a closure, and both elastic forms share one helper.
 */
#include "kit/timing/Ease.h"

#include <cmath>
#include <numbers>

namespace kit {

namespace {
double elasticOut(double k, double amplitude, double period) {
    if (k <= 0) return 0;
    if (k >= 1) return 1;
    if (!(period > 0)) period = 0.4;
    double shift;
    if (amplitude < 1) {
        // A smaller amplitude could not reach the end value on the first swing.
        amplitude = 1;
        // With amplitude 1 the curve first reaches 1 at k = shift: period 0.4 gives shift 0.1,
        // where the sine is 0.
        shift = period / 4;
    } else {
        shift = period / (2 * std::numbers::pi) * std::asin(1 / amplitude);
    }
    return amplitude * std::exp2(-10 * k) * std::sin((k - shift) * 2 * std::numbers::pi / period) +
           1;
}
}  // namespace

double Expo::easeOut(double k) {
    // Without this, k = 1 would give 1 - 2^-10, about 0.999.
    if (k >= 1) return 1;
    return 1 - std::exp2(-10 * k);
}

double Elastic::easeOut(double k) {
    return elasticOut(k, 0.1, 0.4);
}

EaseFunction Elastic::easeOutWith(double amplitude, double period) {
    return [amplitude, period](double k) { return elasticOut(k, amplitude, period); };
}

}  // namespace kit
