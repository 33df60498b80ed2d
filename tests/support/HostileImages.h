#pragma once
#include <string>

namespace testsupport {

// A JPEG made of headers alone: they claim `width` x `height` pixels, and the file ends right
// after the start of the scan, with no picture data and no end marker (about 600 bytes).
std::string headersOnlyJpeg(int width, int height);

}  // namespace testsupport
