#pragma once
#include <cstddef>

namespace kit {

// Bounds on downloads: addresses come from documents that were themselves downloaded, so
// nothing about a response is trusted. Tests shorten the timeouts and shrink the caps.
struct DownloadLimits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    long maxRedirects = 5;
    size_t maxTextBytes = size_t{1} << 20;   // URLLoader bodies
    size_t maxImageBytes = size_t{8} << 20;  // Loader bodies, before decoding
    int maxImageWidth = 4096;
    int maxImageHeight = 4096;
};

// Apply to downloads started afterwards.
const DownloadLimits& downloadLimits();
void setDownloadLimits(const DownloadLimits& limits);

}  // namespace kit
