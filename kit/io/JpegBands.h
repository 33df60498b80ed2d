#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "kit/io/JpegWriter.h"

namespace kit::io {

// Pixels to encode, already checked by the caller: height rows of width pixels, `rowBytes`
// apart, in `layout`.
struct PixelRows {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    PixelLayout layout = PixelLayout::ArgbBytes;
};

// One baseline 4:4:4 JFIF encoding of the whole picture. On failure, `error` says why.
std::optional<JpegPieces> encodeWhole(const PixelRows& pixels, int quality, std::string& error);

// The same picture encoded as `bands` horizontal bands at once, one thread each, joined into a
// single scan: every band restarts the entropy coder, so a restart interval of one band's
// blocks and a restart marker between bands make the band encodings one valid stream. Nothing
// when a band fails or the result cannot be joined. The sink, when given, takes the file while
// the bands are joined, on one of the band threads (see encodeJpegPieces).
std::optional<JpegPieces> encodeInBands(const PixelRows& pixels, int quality, int bands,
                                        JpegSink* sink = nullptr);

}  // namespace kit::io
