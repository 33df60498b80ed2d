#include "kit/io/SavePicture.h"

#include <exception>
#include <optional>

#include "kit/io/FileOutput.h"
#include "kit/io/MediaFolder.h"

namespace kit::io {
namespace {

Result<std::string> writePicture(std::string_view devicePath, const JpegPieces& jpeg) noexcept {
    try {
        auto path = mapMediaPath(devicePath);
        if (!path) return path;
        return writeNewFileWithFreeName(path.value(), jpeg.pieces());
    } catch (const std::exception& e) {
        return Result<std::string>::failure("cannot write \"" + std::string(devicePath) +
                                            "\": " + e.what());
    }
}

}  // namespace

Result<std::string> savePicture(std::string_view devicePath, const JpegFrame& frame) {
    // The file is written by the encoder's threads as soon as it is encoded, while the encoder
    // finishes.
    std::optional<Result<std::string>> written;
    const auto encoded = encodeJpegPieces(
        frame, 0, [&](const JpegPieces& jpeg) { written = writePicture(devicePath, jpeg); });
    if (!encoded) return Result<std::string>::failure(encoded.error());
    if (!written) return Result<std::string>::failure("JPEG not written: no file was encoded");
    return std::move(*written);
}

}  // namespace kit::io
