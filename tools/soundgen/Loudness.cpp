#include "tools/soundgen/Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundgen {

Level measure(const Samples& sound, int rate) {
    Level level;
    for (float x : sound) level.peak = std::max(level.peak, static_cast<double>(std::fabs(x)));
    const std::size_t window = std::max<std::size_t>(1, framesOf(0.05, rate));
    std::vector<double> energies;
    for (std::size_t at = 0; at < sound.size(); at += window) {
        const std::size_t end = std::min(sound.size(), at + window);
        double sum = 0.0;
        for (std::size_t i = at; i < end; ++i) sum += static_cast<double>(sound[i]) * sound[i];
        energies.push_back(sum / static_cast<double>(end - at));
    }
    if (energies.empty()) return level;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    double sum = 0.0;
    std::size_t count = 0;
    for (double e : energies) {
        if (e >= loudest * 0.01) {  // within 20 dB
            sum += e;
            ++count;
        }
    }
    level.activeRms = std::sqrt(sum / static_cast<double>(count));
    return level;
}

void normalise(Samples& sound, double targetRms, double ceiling, int rate) {
    const Level level = measure(sound, rate);
    if (level.peak <= 0.0 || level.activeRms <= 0.0) return;
    // Up to 6 dB of a click's sharpest peaks are rounded off by a soft knee above `knee`,
    // which the ear does not notice on such short transients, so clicks and snaps are not
    // left much quieter than the rest.
    const double gain = std::min(targetRms / level.activeRms, 2.0 * ceiling / level.peak);
    const double knee = 0.7 * ceiling;
    for (float& x : sound) {
        const double y = x * gain;
        const double a = std::fabs(y);
        const double shaped =
            a <= knee ? a : knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        x = static_cast<float>(std::copysign(shaped, y));
    }
}

}  // namespace soundgen
