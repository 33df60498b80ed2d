#include "kit/display/ImageDecoder.h"

#include <cairo.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <utility>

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

// Pixels for a picture of the given size, counted against the claim's budget when there is one.
Decoded newPixels(int width, int height, const BudgetClaim* claim) {
    const size_t bytes =
        size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) * size_t(height);
    if (claim && !claim->budget.acquire(bytes, claim->total, claim->stop))
        return Decoded(bytes > claim->total
                           ? "image of " + std::to_string(width) + "x" + std::to_string(height) +
                                 " exceeds the decoding budget"
                           : "decoding stopped");
    cairo_surface_t* s = createImageSurface(width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        if (claim) claim->budget.release(bytes);
        return Decoded("out of memory");
    }
    return claim ? Decoded(s, &claim->budget, bytes) : Decoded(s, nullptr, 0);
}

Decoded decodePng(const uint8_t* data, size_t size, const ImageLimits& limits,
                  const BudgetClaim* claim) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        Decoded failed(std::string("PNG: ") + img.message);
        png_image_free(&img);
        return failed;
    }
    int width = static_cast<int>(img.width), height = static_cast<int>(img.height);
    if (img.width > static_cast<png_uint_32>(kCairoMaxSide) ||
        img.height > static_cast<png_uint_32>(kCairoMaxSide))
        width = height = kCairoMaxSide + 1;  // refused just below
    if (std::string why = checkSize(width, height, limits); !why.empty()) {
        png_image_free(&img);
        return Decoded(why);
    }
    img.format = kLittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    Decoded out = newPixels(width, height, claim);
    if (!out.surface()) {
        png_image_free(&img);
        return out;
    }
    cairo_surface_t* s = out.surface();
    unsigned char* pixels = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // For 8-bit output one component is one byte, so the row stride in components is the
    // stride in bytes. libpng fails, rather than warns, when pixel data is missing or damaged;
    // its warnings concern side information (colour profiles, say) and leave the pixels whole.
    if (!png_image_finish_read(&img, nullptr, pixels, stride, nullptr)) {
        Decoded failed(std::string("PNG: ") + img.message);
        png_image_free(&img);
        return failed;
    }
    png_image_free(&img);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) row[x] = pixel::premultiply(row[x]);
    }
    cairo_surface_mark_dirty(s);
    return out;
}

struct TurboHandle {
    tjhandle h = tjInitDecompress();
    ~TurboHandle() {
        if (h) tjDestroy(h);
    }
};

Decoded decodeJpeg(const uint8_t* data, size_t size, const ImageLimits& limits,
                   const BudgetClaim* claim) {
    TurboHandle tj;
    if (!tj.h) return Decoded("JPEG: decoder unavailable");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.h, data, static_cast<unsigned long>(size), &width, &height,
                            &subsampling, &colorspace) != 0)
        return Decoded(std::string("JPEG: ") + tjGetErrorStr2(tj.h));
    if (std::string why = checkSize(width, height, limits); !why.empty()) return Decoded(why);
    Decoded out = newPixels(width, height, claim);
    cairo_surface_t* s = out.surface();
    if (!s) return out;
    // A warning means damaged or missing data (a file of headers alone decodes to a grey
    // rectangle of the size they claim): the picture is refused, and decoding stops there.
    if (tjDecompress2(tj.h, data, static_cast<unsigned long>(size), cairo_image_surface_get_data(s),
                      width, cairo_image_surface_get_stride(s), height,
                      kLittleEndian ? TJPF_BGRA : TJPF_ARGB, TJFLAG_STOPONWARNING) != 0)
        return Decoded(std::string("JPEG: ") + tjGetErrorStr2(tj.h));
    cairo_surface_mark_dirty(s);
    return out;
}

}  // namespace

Decoded& Decoded::operator=(Decoded&& other) noexcept {
    if (this == &other) return *this;
    clear();
    surface_ = std::exchange(other.surface_, nullptr);
    error_ = std::move(other.error_);
    budget_ = std::exchange(other.budget_, nullptr);
    share_ = std::exchange(other.share_, 0);
    return *this;
}

cairo_surface_t* Decoded::take() {
    if (budget_) budget_->release(share_);
    budget_ = nullptr;
    share_ = 0;
    return std::exchange(surface_, nullptr);
}

void Decoded::clear() {
    if (cairo_surface_t* s = take()) cairo_surface_destroy(s);
}

Format sniff(const uint8_t* data, size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data && size >= 8 && std::memcmp(data, png, 8) == 0) return Format::Png;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return Format::Jpeg;
    return Format::Unknown;
}

Decoded decode(const uint8_t* data, size_t size, const ImageLimits& limits,
               const BudgetClaim* claim) {
    switch (sniff(data, size)) {
        case Format::Png:
            return decodePng(data, size, limits, claim);
        case Format::Jpeg:
            return decodeJpeg(data, size, limits, claim);
        case Format::Unknown:
            break;
    }
    return Decoded(size == 0 ? "empty file" : "neither a PNG nor a JPEG image");
}

}  // namespace kit::image
