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

// Has a row source make each row once, in order: rows already made are not made again.
class RowMaker {
  public:
    RowMaker(JpegRowSource* source, int height) : source_(source), height_(height) {}
    // Every row above `bottom` made. False once the source failed: its rows cannot be encoded.
    bool makeUpTo(int bottom) {
        bottom = bottom < height_ ? bottom : height_;
        if (failed_ || bottom <= made_) return !failed_;
        const int top = made_;
        made_ = bottom;
        if (!source_) return true;
        try {
            source_->makeRows(top, bottom - top);
        } catch (...) {
            failed_ = true;
        }
        return !failed_;
    }

  private:
    JpegRowSource* source_;
    int height_;
    int made_ = 0;
    bool failed_ = false;
};

// The threads the machine runs at once, at most 8 (the most bands worth encoding at once).
int coreCount();

// One baseline 4:4:4 JFIF encoding of the whole picture. On failure, `error` says why.
std::optional<JpegPieces> encodeWhole(const PixelRows& pixels, int quality, std::string& error);

// The same picture encoded as `bands` horizontal bands, on up to coreCount() threads at once,
// joined into a single scan: every band restarts the entropy coder, so a restart interval of one
// band's blocks and a restart marker between bands make the band encodings one valid stream.
// Nothing when a band fails or the result cannot be joined. The sink, when given, takes the file
// while the bands are joined, from whichever thread joins them (see encodeJpegPieces). The row
// maker, when given, makes the bands' rows on the calling thread, each band's before its encoding
// starts.
std::optional<JpegPieces> encodeInBands(const PixelRows& pixels, int quality, int bands,
                                        JpegSink* sink = nullptr, RowMaker* rows = nullptr);

}  // namespace kit::io
