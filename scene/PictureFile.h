#pragma once
#include <string>

#include "kit/display/BitmapData.h"
#include "kit/io/JpegWriter.h"
#include "kit/io/Result.h"

namespace wavelorn {

// The device path a picture saved at `timeMs` (milliseconds since 1970, whole seconds) gets:
// "/media/internal/Pictaro-", the app's name, "-", the time printed with "%.10g", ".jpg".
std::string pictureFileName(const std::string& appName, double timeMs);

// The size of a saved picture: the stage's, within the device's 1024 x 768. The picture, the
// pixels read from it and the size given to the encoder are all this one rectangle at the
// origin, so no stage size can make one of them read past another.
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize pictureSize(int stageWidth, int stageHeight);

// Encodes the whole picture as a baseline JPEG at quality 100 with full-resolution colour and
// writes it to a new file at the device path (the user's pictures folder on a desktop whose
// device folder cannot be written). An existing file is never replaced: a taken name gets
// "-2", "-3" ... before ".jpg". The value is the path written; a failure says why and leaves
// no file behind. The row source, when given, makes the picture's pixels band by band while
// it is encoded (see kit::io::encodeJpegPieces).
kit::io::Result<std::string> writePictureFile(const std::string& devicePath,
                                              const kit::BitmapData& picture,
                                              kit::io::JpegRowSource* rows = nullptr);

}  // namespace wavelorn
