#pragma once

#include <span>

#include "tools/soundgen/Dsp.h"

// Shared gestures of the effect recipes: a click, a plucked or struck note, a scatter of
// bubbles or sparkles, a fixed filter over a whole sound.
namespace soundgen {

Samples blank(double seconds);

// A short tick: a burst of band-passed noise with a faint ring at `hz`.
void addClick(Samples& out, double at, double hz, double gain, Rng& rng, double decay = 0.004);
// A note struck or plucked at `hz`, dying away with time constant `decay`.
void addStruck(Samples& out, double at, double hz, double gain, double decay,
               std::span<const Partial> partials = kSoft);
// `count` bubbles between `from` and `to` seconds, pitches spread between `lowHz` and `highHz`.
void addBubbles(Samples& out, double from, double to, int count, double lowHz, double highHz,
                double gain, Rng& rng);
// `count` tiny bell pings high up, like light glinting on gold or water.
void addSparkles(Samples& out, double from, double to, int count, double gain, Rng& rng);

void filterInPlace(Samples& sound, FilterKind kind, double hz, double q = 0.707);

}  // namespace soundgen
