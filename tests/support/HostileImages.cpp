#include "support/HostileImages.h"

#include <turbojpeg.h>

#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

// The offset of the first marker FF `code` at or after `from`, which must exist.
size_t findMarker(const std::string& jpeg, unsigned char code, size_t from = 2) {
    for (size_t i = from; i + 1 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF &&
            static_cast<unsigned char>(jpeg[i + 1]) == code)
            return i;
    throw std::runtime_error("marker not found");
}

void putBigEndian16(std::string& out, size_t at, int value) {
    out[at] = static_cast<char>((value >> 8) & 0xFF);
    out[at + 1] = static_cast<char>(value & 0xFF);
}

}  // namespace

std::string headersOnlyJpeg(int width, int height) {
    std::vector<unsigned char> rgb(8 * 8 * 3, 0x80);
    tjhandle tj = tjInitCompress();
    unsigned char* encoded = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(tj, rgb.data(), 8, 0, 8, TJPF_RGB, &encoded, &size, TJSAMP_444, 90, 0);
    std::string jpeg;
    if (rc == 0) jpeg.assign(reinterpret_cast<const char*>(encoded), size);
    tjFree(encoded);
    tjDestroy(tj);
    if (rc != 0) throw std::runtime_error("jpeg write");

    // Baseline frame header: FF C0, length, precision, height, width.
    const size_t frame = findMarker(jpeg, 0xC0);
    putBigEndian16(jpeg, frame + 5, height);
    putBigEndian16(jpeg, frame + 7, width);
    // Start of scan: FF DA and its length; the entropy-coded data begins after it.
    const size_t scan = findMarker(jpeg, 0xDA, frame);
    const size_t scanLength = (static_cast<unsigned char>(jpeg[scan + 2]) << 8) |
                              static_cast<unsigned char>(jpeg[scan + 3]);
    jpeg.resize(scan + 2 + scanLength);
    return jpeg;
}

}  // namespace testsupport
