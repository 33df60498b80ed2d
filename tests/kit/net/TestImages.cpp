/*
 * Encodes pictures of one flat colour in memory, PNG with libpng's simplified API and JPEG with
 * TurboJPEG, and returns the encoded bytes as a string.
 */
#include "TestImages.h"

#include <png.h>
#include <turbojpeg.h>

#include <stdexcept>
#include <vector>

namespace nettest {

std::string pngBytes(int width, int height) {
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4, 0x80);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call, with a null buffer, only reports the needed size; the second call writes
    // into a buffer of that size, and resize trims it to the bytes actually written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png size");
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png write");
    out.resize(size);
    return out;
}

std::string jpegBytes(int width, int height) {
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3, 0x40);
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    int rc =
        tjCompress2(tj, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_444, 90, 0);
    std::string out;
    // The bytes are copied before tjFree releases the library's buffer, and the handle is
    // destroyed before any throw, so a failure does not leak it.
    if (rc == 0) out.assign(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(tj);
    if (rc != 0) throw std::runtime_error("jpeg write");
    return out;
}

}  // namespace nettest
