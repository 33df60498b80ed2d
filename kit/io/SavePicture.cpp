#include "kit/io/SavePicture.h"

#include "kit/io/FileOutput.h"
#include "kit/io/MediaFolder.h"

namespace kit::io {

Result<std::string> savePicture(std::string_view devicePath, const JpegFrame& frame) {
    auto encoded = encodeJpeg(frame);
    if (!encoded) return Result<std::string>::failure(encoded.error());
    auto path = mapMediaPath(devicePath);
    if (!path) return path;
    return writeNewFileWithFreeName(path.value(), encoded.value());
}

}  // namespace kit::io
