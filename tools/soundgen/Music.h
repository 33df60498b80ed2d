#pragma once

#include <span>

#include "tools/soundgen/Score.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

struct MusicTrack {
    const char* file;  // name under assets/music/
    Score (*compose)();
};

// The scene's calm, watery loop and the home screen's brighter one.
std::span<const MusicTrack> musicTracks();
Score oceanScore();
Score oceanHomeScore();

struct StereoLoop {
    Samples left;
    Samples right;
};

// Renders exactly one turn of the loop. Whatever rings past the end (a held chord, the room's
// tail) is folded back over the start, and the surf and the room run as if the loop had
// already been playing, so the last sample leads into the first as any two neighbours do.
StereoLoop renderLoop(const Score& score);

}  // namespace soundgen
