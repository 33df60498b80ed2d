#pragma once
#include <atomic>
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
    // Whether the source makes bands on any thread (see JpegRowSource): then makeBand makes
    // them, and once every band is made, makeUpTo makes none again.
    bool makesBandsAnywhere() const { return source_ && source_->makesRowsOnAnyThread(); }
    // One band's rows, on any thread, for a source that makes bands anywhere. False when the
    // source failed, now or for another band (a band is not made once one failed).
    bool makeBand(int top, int height) noexcept {
        if (failed_) return false;
        try {
            source_->makeRows(top, height);
            bandRows_ += height;
            return true;
        } catch (...) {
            failed_ = true;
            return false;
        }
    }
    // Every row above `bottom` made. False once the source failed: its rows cannot be encoded.
    // Not called while bands are made.
    bool makeUpTo(int bottom) {
        if (bandRows_ == height_) made_ = height_;  // every band was made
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
    std::atomic<bool> failed_ = false;
    std::atomic<int> bandRows_ = 0;  // rows made by makeBand
};

// The threads this process can run at once (the cores it may run on), at most 8 (the most
// bands worth encoding at once).
int coreCount();

// One baseline 4:4:4 JFIF encoding of the whole picture. On failure, `error` says why.
std::optional<JpegPieces> encodeWhole(const PixelRows& pixels, int quality, std::string& error);

// The same picture encoded as `bands` horizontal bands, on up to coreCount() threads at once,
// joined into a single scan: every band restarts the entropy coder, so a restart interval of one
// band's blocks and a restart marker between bands make the band encodings one valid stream.
// Nothing when a band fails or the result cannot be joined. The sink, when given, takes the file
// while the bands are joined, from whichever thread joins them (see encodeJpegPieces). The row
// maker, when given, makes the bands' rows on the calling thread, each band's before its encoding
// starts, or on the thread that encodes the band when its source makes bands anywhere.
std::optional<JpegPieces> encodeInBands(const PixelRows& pixels, int quality, int bands,
                                        JpegSink* sink = nullptr, RowMaker* rows = nullptr);

}  // namespace kit::io
