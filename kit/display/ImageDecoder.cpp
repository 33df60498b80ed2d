#include "kit/display/ImageDecoder.h"

#include <cairo.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstring>

#include "kit/display/ImageSurface.h"
#include "kit/display/PixelMath.h"

namespace kit::image {
namespace {

// cairo keeps its pixels as native-endian words; in memory that is B, G, R, A on little-endian
// machines.
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// The largest side a cairo image surface accepts.
constexpr int kCairoMaxSide = 32767;

std::string checkSize(int width, int height, const ImageLimits& limits) {
    if (width < 1 || height < 1) return "empty image";
    if (width > limits.maxWidth || height > limits.maxHeight || width > kCairoMaxSide ||
        height > kCairoMaxSide)
        return "image of " + std::to_string(width) + "x" + std::to_string(height) +
               " exceeds the limit of " + std::to_string(limits.maxWidth) + "x" +
               std::to_string(limits.maxHeight);
    return {};
}

cairo_surface_t* newSurface(int width, int height) {
    cairo_surface_t* s = createImageSurface(width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

Decoded decodePng(const uint8_t* data, size_t size, const ImageLimits& limits) {
    Decoded out;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        out.error = std::string("PNG: ") + img.message;
        png_image_free(&img);
        return out;
    }
    int width = static_cast<int>(img.width), height = static_cast<int>(img.height);
    if (img.width > static_cast<png_uint_32>(kCairoMaxSide) ||
        img.height > static_cast<png_uint_32>(kCairoMaxSide))
        width = height = kCairoMaxSide + 1;  // refused just below
    if (out.error = checkSize(width, height, limits); !out.error.empty()) {
        png_image_free(&img);
        return out;
    }
    img.format = kLittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    cairo_surface_t* s = newSurface(width, height);
    if (!s) {
        out.error = "out of memory";
        png_image_free(&img);
        return out;
    }
    unsigned char* pixels = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // For 8-bit output one component is one byte, so the row stride in components is the
    // stride in bytes.
    if (!png_image_finish_read(&img, nullptr, pixels, stride, nullptr)) {
        out.error = std::string("PNG: ") + img.message;
        png_image_free(&img);
        cairo_surface_destroy(s);
        return out;
    }
    png_image_free(&img);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) row[x] = pixel::premultiply(row[x]);
    }
    cairo_surface_mark_dirty(s);
    out.surface = s;
    return out;
}

struct TurboHandle {
    tjhandle h = tjInitDecompress();
    ~TurboHandle() {
        if (h) tjDestroy(h);
    }
};

Decoded decodeJpeg(const uint8_t* data, size_t size, const ImageLimits& limits) {
    Decoded out;
    TurboHandle tj;
    if (!tj.h) {
        out.error = "JPEG: decoder unavailable";
        return out;
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.h, data, static_cast<unsigned long>(size), &width, &height,
                            &subsampling, &colorspace) != 0) {
        out.error = std::string("JPEG: ") + tjGetErrorStr2(tj.h);
        return out;
    }
    if (out.error = checkSize(width, height, limits); !out.error.empty()) return out;
    cairo_surface_t* s = newSurface(width, height);
    if (!s) {
        out.error = "out of memory";
        return out;
    }
    int rc = tjDecompress2(
        tj.h, data, static_cast<unsigned long>(size), cairo_image_surface_get_data(s), width,
        cairo_image_surface_get_stride(s), height, kLittleEndian ? TJPF_BGRA : TJPF_ARGB, 0);
    // A warning (a truncated file, say) still leaves a usable picture, as a browser shows it.
    if (rc != 0 && tjGetErrorCode(tj.h) != TJERR_WARNING) {
        out.error = std::string("JPEG: ") + tjGetErrorStr2(tj.h);
        cairo_surface_destroy(s);
        return out;
    }
    cairo_surface_mark_dirty(s);
    out.surface = s;
    return out;
}

}  // namespace

Format sniff(const uint8_t* data, size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data && size >= 8 && std::memcmp(data, png, 8) == 0) return Format::Png;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return Format::Jpeg;
    return Format::Unknown;
}

Decoded decode(const uint8_t* data, size_t size, const ImageLimits& limits) {
    switch (sniff(data, size)) {
        case Format::Png:
            return decodePng(data, size, limits);
        case Format::Jpeg:
            return decodeJpeg(data, size, limits);
        case Format::Unknown:
            break;
    }
    Decoded out;
    out.error = size == 0 ? "empty file" : "neither a PNG nor a JPEG image";
    return out;
}

}  // namespace kit::image
