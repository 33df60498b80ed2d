#include "kit/io/JpegWriter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include "kit/io/JpegBands.h"

namespace kit::io {
namespace {

// The largest side a JPEG frame header can state.
constexpr int kMaxSide = 65500;

// Below this many 8-row block rows per band, starting a thread costs more than it saves.
constexpr int kMinBlockRowsPerBand = 8;

Result<JpegBytes> refuse(const std::string& why) {
    return Result<JpegBytes>::failure("JPEG not written: " + why);
}

int bandCountFor(int height, int threads) {
    if (threads <= 0)
        threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    const int blockRows = (height + 7) / 8;
    return std::clamp(blockRows / kMinBlockRowsPerBand, 1, threads);
}

}  // namespace

Result<JpegBytes> encodeJpeg(const JpegFrame& frame, int threads) {
    const std::string size = std::to_string(frame.width) + "x" + std::to_string(frame.height);
    if (frame.width <= 0 || frame.height <= 0 || frame.width > kMaxSide ||
        frame.height > kMaxSide) {
        return refuse("a picture of " + size + " cannot be stored");
    }
    const std::uint64_t needed =
        static_cast<std::uint64_t>(frame.width) * static_cast<std::uint64_t>(frame.height) * 4;
    if (frame.pixels.size() != needed) {
        return refuse(size + " needs " + std::to_string(needed) + " pixel bytes, got " +
                      std::to_string(frame.pixels.size()));
    }
    if (std::isnan(frame.quality)) return refuse("quality is not a number");
    const int quality = static_cast<int>(std::lround(std::clamp(frame.quality, 1.0, 100.0)));

    const int bands = bandCountFor(frame.height, threads);
    if (bands > 1) {
        if (auto joined =
                encodeInBands(frame.pixels.data(), frame.width, frame.height, quality, bands)) {
            return Result<JpegBytes>::success(std::move(*joined));
        }
        // A band that could not be encoded or joined: the single pass below says why.
    }
    std::string error;
    if (auto whole = encodeWhole(frame.pixels.data(), frame.width, frame.height, quality, error)) {
        return Result<JpegBytes>::success(std::move(*whole));
    }
    return refuse(error);
}

}  // namespace kit::io
