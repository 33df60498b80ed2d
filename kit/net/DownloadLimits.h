#pragma once
#include <cstddef>

#include "kit/display/BitmapData.h"

namespace kit {

// Bounds on downloads: addresses come from documents that were themselves downloaded, so
// nothing about a response is trusted. Tests shorten the timeouts and shrink the caps.
struct DownloadLimits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    long maxRedirects = 5;
    size_t maxTextBytes = size_t{1} << 20;          // URLLoader bodies
    size_t maxImageBytes = ImageLimits{}.maxBytes;  // Loader bodies, before decoding
    int maxImageWidth = ImageLimits{}.maxWidth;     // the same caps as pictures read from disk
    int maxImageHeight = ImageLimits{}.maxHeight;
    size_t maxDecodingBytes = size_t{128} << 20;  // pixels of all pictures being decoded, or
                                                  // decoded and not yet delivered, together
};

// Apply to downloads started afterwards.
const DownloadLimits& downloadLimits();
void setDownloadLimits(const DownloadLimits& limits);

}  // namespace kit
