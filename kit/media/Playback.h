#pragma once
#include <cstdint>

namespace kit::mixer {

// Names one playback: which mixer resource it started on and the owner token it was given
// there. A resource whose token has moved on belongs to a newer playback.
struct Playback {
    enum class Kind { None, Effect, Music };
    Kind kind = Kind::None;
    int channel = -1;
    uint64_t owner = 0;
};

}  // namespace kit::mixer
