/*
 * Builds the recurring gestures of the effect recipes on top of the Dsp primitives, each adding
 * into a shared buffer at a given time. Random choices come from the caller's Rng, so a recipe's
 * fixed seed gives the same sound on every run.
 */
#include "tools/soundgen/EffectKit.h"

#include <cmath>

namespace soundgen {

Samples blank(double seconds) {
    return Samples(framesOf(seconds), 0.0f);
}

void addClick(Samples& out, double at, double hz, double gain, Rng& rng, double decay) {
    // A noise burst band-passed at hz lasting eight decay constants, under a quarter-level tone an
    // octave lower that fades more slowly.
    addNoise(
        out, at, decay * 8.0, [=](double t) { return gain * attackDecay(t, 0.0005, decay); },
        {FilterKind::Bandpass, constant(hz), 1.5}, rng);
    addTone(out, at, decay * 10.0, constant(hz * 0.5),
            [=](double t) { return 0.25 * gain * attackDecay(t, 0.0005, decay * 1.5); });
}

void addStruck(Samples& out, double at, double hz, double gain, double decay,
               std::span<const Partial> partials) {
    addStrike(out, at, hz, gain, decay, partials);
}

void addBubbles(Samples& out, double from, double to, int count, double lowHz, double highHz,
                double gain, Rng& rng) {
    for (int i = 0; i < count; ++i) {
        const double at = rng.range(from, to);
        // Log-spaced pitch: a draw of 0.5 between 200 and 800 Hz gives 400 Hz.
        const double hz = lowHz * std::pow(highHz / lowHz, rng.uniform());
        // Small bubbles ring higher and shorter than big ones.
        const double length = 0.05 + 0.08 * std::sqrt(lowHz / hz);
        addBubble(out, at, hz, gain * rng.range(0.45, 1.0), length);
    }
}

void addSparkles(Samples& out, double from, double to, int count, double gain, Rng& rng) {
    for (int i = 0; i < count; ++i) {
        const double at = rng.range(from, to);
        // Between 2600 Hz and 1.3 octaves up, about 6400 Hz.
        const double hz = 2600.0 * std::pow(2.0, rng.range(0.0, 1.3));
        addStruck(out, at, hz, gain * rng.range(0.3, 1.0), rng.range(0.05, 0.15), kSine);
    }
}

void filterInPlace(Samples& sound, FilterKind kind, double hz, double q) {
    Biquad filter;
    filter.set(kind, hz, q);
    for (float& x : sound) x = filter.process(x);
}

}  // namespace soundgen
