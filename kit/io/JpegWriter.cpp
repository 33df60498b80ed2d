/*
 * Checks a frame and encodes it as a JPEG, in bands on several threads when the picture is tall
 * enough, else in one pass. Every check runs before any pixel is read or made, and each failure
 * becomes a message starting with "JPEG not written: ". When the banded encoding returns nothing,
 * the whole picture is encoded again in one pass. That pass either succeeds or gives the encoder's
 * own error.
 */
#include "kit/io/JpegWriter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/io/JpegBands.h"

namespace kit::io {
namespace {

// The largest side a JPEG frame header can state.
constexpr int kMaxSide = 65500;

// Below this many 8-row block rows per band, starting a thread costs more than it saves.
constexpr int kMinBlockRowsPerBand = 8;

using JpegBytes = std::vector<std::uint8_t>;

// A failure of any result type.
struct Refusal {
    std::string error;
    // Converts to a failure of any Result type, so refuse() can be returned from functions with
    // different value types.
    template <class T>
    operator Result<T>() const {
        return Result<T>::failure(error);
    }
};

Refusal refuse(const std::string& why) {
    return {"JPEG not written: " + why};
}

int bandCountFor(int height, int threads) {
    // threads <= 0 means one band per core.
    if (threads <= 0) threads = coreCount();
    const int blockRows = (height + 7) / 8;
    // Height 1000 gives 125 block rows and 125 / 8 = 15, clamped to 8 threads: 8 bands. Height 100
    // gives 13 / 8 = 1 band.
    return std::clamp(blockRows / kMinBlockRowsPerBand, 1, threads);
}

// Bands of at least `bandHeight` rows, rounded up to whole blocks.
int bandCountForHeight(int height, int bandHeight) {
    const int blockRows = (height + 7) / 8;
    // Height 1000 with bandHeight 100 gives 125 block rows, 13 per band, 10 bands. A bandHeight
    // over the picture's height gives one band.
    const int blockRowsPerBand = std::min(blockRows, (bandHeight + 7) / 8);
    return (blockRows + blockRowsPerBand - 1) / blockRowsPerBand;
}

}  // namespace

std::size_t JpegPieces::size() const {
    std::size_t total = 0;
    for (const auto& piece : pieces_) total += piece.size();
    return total;
}

std::vector<std::uint8_t> JpegPieces::joined() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size());
    for (const auto& piece : pieces_) bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

Result<JpegPieces> encodeJpegPieces(const JpegFrame& frame, int threads, JpegSink* sink,
                                    JpegRowSource* rows) {
    const std::string size = std::to_string(frame.width) + "x" + std::to_string(frame.height);
    if (frame.width <= 0 || frame.height <= 0 || frame.width > kMaxSide ||
        frame.height > kMaxSide) {
        return refuse("a picture of " + size + " cannot be stored");
    }
    const int rowBytes = frame.rowBytes == 0 ? frame.width * 4 : frame.rowBytes;
    if (rowBytes < frame.width * 4 ||
        (frame.layout == PixelLayout::PremultipliedWords && rowBytes % 4 != 0)) {
        return refuse(size + " cannot have rows of " + std::to_string(rowBytes) + " bytes");
    }
    // Multiplied in 64 bits so a large frame cannot overflow int.
    const std::uint64_t needed =
        static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(frame.height);
    if (frame.pixels.size() != needed) {
        return refuse(size + " needs " + std::to_string(needed) + " pixel bytes, got " +
                      std::to_string(frame.pixels.size()));
    }
    if (std::isnan(frame.quality)) return refuse("quality is not a number");
    // Quality 0.4 becomes 1, and 99.6 becomes 100.
    const int quality = static_cast<int>(std::lround(std::clamp(frame.quality, 1.0, 100.0)));

    const PixelRows pixels{frame.pixels.data(), frame.width, frame.height, rowBytes, frame.layout};
    RowMaker maker(rows, frame.height);
    // The source's band height applies only when threads is 0 and the source asks for one.
    const int bands = rows && threads == 0 && rows->bandHeight() > 0
                          ? bandCountForHeight(frame.height, rows->bandHeight())
                          : bandCountFor(frame.height, threads);
    if (bands > 1) {
        if (auto joined = encodeInBands(pixels, quality, bands, sink, &maker))
            return Result<JpegPieces>::success(std::move(*joined));
        // A band that could not be encoded or joined: the single pass below says why.
    }
    // Makes any rows the bands left unmade. False once the source has failed.
    if (!maker.makeUpTo(frame.height)) return refuse("the picture could not be made");
    std::string error;
    if (auto whole = encodeWhole(pixels, quality, error)) {
        // The sink takes this file only after it is fully encoded.
        if (sink) {
            for (const auto piece : whole->pieces()) sink->write(piece);
            sink->finish();
        }
        return Result<JpegPieces>::success(std::move(*whole));
    }
    return refuse(error);
}

Result<JpegBytes> encodeJpeg(const JpegFrame& frame, int threads) {
    // No sink or row source: the pieces are copied into one buffer.
    auto pieces = encodeJpegPieces(frame, threads);
    if (!pieces) return Result<JpegBytes>::failure(pieces.error());
    return Result<JpegBytes>::success(pieces.value().joined());
}

}  // namespace kit::io
