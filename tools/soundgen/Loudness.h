#pragma once

#include "tools/soundgen/Signal.h"

namespace soundgen {

struct Level {
    double peak = 0.0;  // largest absolute sample
    double activeRms =
        0.0;  // RMS over the parts that sound: 50 ms windows within 20 dB of the loudest
};

Level measure(const Samples& sound, int rate = kRate);

// Brings the sound to `targetRms` while it sounds, never letting a sample pass `ceiling`: a
// broad swell is levelled by its body, a sharp click mostly by its peak, and no file stands
// out from the others.
void normalise(Samples& sound, double targetRms, double ceiling, int rate = kRate);

// The common level of every effect and spoken name.
constexpr double kEffectRms = 0.14;   // about -17 dBFS
constexpr double kEffectPeak = 0.89;  // -1 dBFS
// Music sits under the effects and keeps headroom for the MP3 decoder's overshoot.
constexpr double kMusicRms = 0.09;
constexpr double kMusicPeak = 0.7;

}  // namespace soundgen
