/*
 * Helpers for saving a picture: a device file name built from the app name and a time, a picture
 * size clamped to the device screen, and a writer that hands the picture's stored pixels straight
 * to the JPEG save routine.
 */
#include "scene/PictureFile.h"

#include <algorithm>

#include "kit/base/Numbers.h"
#include "kit/io/JpegWriter.h"
#include "kit/io/SavePicture.h"

namespace wavelorn {

namespace {
constexpr int kDeviceWidth = 1024;
constexpr int kDeviceHeight = 768;
constexpr double kQuality = 100;
}  // namespace

std::string pictureFileName(const std::string& appName, double timeMs) {
    return "/media/internal/Pictaro-" + appName + "-" + kit::formatGeneral(timeMs, 10) + ".jpg";
}

// For example, a 1280 x 800 stage gives 1024 x 768, and a negative side becomes 0.
PictureSize pictureSize(int stageWidth, int stageHeight) {
    return {std::clamp(stageWidth, 0, kDeviceWidth), std::clamp(stageHeight, 0, kDeviceHeight)};
}

kit::io::Result<std::string> writePictureFile(const std::string& devicePath,
                                              const kit::BitmapData& picture,
                                              kit::io::JpegRowSource* rows) {
    // Read where they are stored: no copy of the picture is made.
    const auto stored = picture.storedPixels();
    // The stored row stride and the premultiplied layout go with the bytes, so the encoder walks
    // the rows as they are stored. A null row source encodes from the stored pixels alone.
    return kit::io::savePicture(
        devicePath,
        kit::io::JpegFrame{stored.width, stored.height, kQuality, stored.bytes,
                           kit::io::PixelLayout::PremultipliedWords, stored.rowBytes},
        rows);
}

}  // namespace wavelorn
