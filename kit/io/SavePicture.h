#pragma once
#include <string>
#include <string_view>

#include "kit/io/JpegWriter.h"
#include "kit/io/Result.h"

namespace kit::io {

// Saves a picture as a JPEG file at a device path such as "/media/internal/x.jpg" (moved into
// the user's pictures folder on a desktop, see mapMediaPath). Never replaces a file: when the
// name is taken, "-2", "-3" ... are added before ".jpg". The value is the path written; a
// failure leaves no file behind. The row source, when given, makes the frame's pixels while the
// picture is encoded (see encodeJpegPieces).
Result<std::string> savePicture(std::string_view devicePath, const JpegFrame& frame,
                                JpegRowSource* rows = nullptr);

}  // namespace kit::io
