#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "kit/io/Result.h"

namespace kit::io {

// One picture to encode: pixels are A, R, G, B bytes per pixel, row after row with no padding,
// exactly width * height * 4 of them. Alpha is ignored.
struct JpegFrame {
    int width = 0;
    int height = 0;
    double quality = 100;  // 1 to 100; rounded, and clamped into that range
    std::span<const std::uint8_t> pixels;
};

// Encodes a baseline JFIF JPEG with full-resolution colour (4:4:4, no chroma subsampling).
// A pixel buffer whose size is not exactly width * height * 4 is refused before any pixel is
// read, as are sizes a JPEG cannot hold and a quality that is not a number.
//
// Saving happens while the child waits, so large pictures are encoded in horizontal bands on
// several threads and joined with restart markers (still one baseline scan). `threads` 0 uses
// the machine's cores; 1 encodes in a single pass. Either way the decoded pixels are the same.
Result<std::vector<std::uint8_t>> encodeJpeg(const JpegFrame& frame, int threads = 0);

}  // namespace kit::io
