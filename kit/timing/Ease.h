#pragma once
#include <functional>

namespace kit {

// An easing curve maps the tween's progress k in [0, 1] to the share of the way covered:
// f(0) = 0 and f(1) = 1, with any path in between (overshoot included).
using EaseFunction = std::function<double(double)>;

struct Expo {
    // 1 - 2^(-10k), ending exactly at 1. The default curve of every tween.
    static double easeOut(double k);
};

struct Elastic {
    // Springs past the end and settles: amplitude 0.1 (which acts as 1), period 0.4.
    static double easeOut(double k);
    // The same family with other settings. An amplitude below 1 is taken as 1.
    static EaseFunction easeOutWith(double amplitude, double period);
};

}  // namespace kit
