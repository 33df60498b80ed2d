#pragma once

#include "tools/soundgen/Score.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

// One note of an instrument, its release or ring included (so longer than `seconds`).
Samples playNote(Instrument instrument, double hz, double seconds, double velocity);

}  // namespace soundgen
