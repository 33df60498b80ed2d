#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit::io {

using JpegBytes = std::vector<std::uint8_t>;

// One baseline 4:4:4 JFIF encoding of A,R,G,B pixels (width * height * 4 bytes, checked by the
// caller). On failure, `error` says why.
std::optional<JpegBytes> encodeWhole(const std::uint8_t* pixels, int width, int height, int quality,
                                     std::string& error);

// The same picture encoded as `bands` horizontal bands at once, one thread each, joined into a
// single scan: every band restarts the entropy coder, so a restart interval of one band's
// blocks and a restart marker between bands make the band encodings one valid stream. Nothing
// when a band fails or the result cannot be joined.
std::optional<JpegBytes> encodeInBands(const std::uint8_t* pixels, int width, int height,
                                       int quality, int bands);

}  // namespace kit::io
