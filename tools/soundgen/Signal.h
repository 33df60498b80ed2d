#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

// Effects and music are made at CD rate; the spoken names at half of it.
constexpr int kRate = 44100;

using Samples = std::vector<float>;

// Interleaved 16-bit PCM as it goes into a WAV file or the MP3 encoder.
struct Pcm {
    int rate = kRate;
    int channels = 1;
    std::vector<std::int16_t> samples;
};

inline std::size_t framesOf(double seconds, int rate = kRate) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * rate + 0.5);
}

}  // namespace soundgen
