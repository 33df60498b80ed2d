#include "kit/display/ImageSurface.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

// Below this many bytes the ordinary allocation is as quick.
constexpr size_t kLargePicture = size_t(1) << 20;
constexpr size_t kHugePage = size_t(2) << 20;
// cairo's largest side; beyond it cairo gives its error surface, which is left to it to make.
constexpr int kMaxSide = 32767;

const cairo_user_data_key_t kPixelsKey{};

cairo_surface_t* newSurface(int width, int height, bool cleared) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || stride < 1 ||
        size_t(stride) * size_t(height) < kLargePicture)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);

    const size_t bytes = size_t(stride) * size_t(height);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* pixels = nullptr;
    if (posix_memalign(&pixels, kHugePage, rounded) != 0 || !pixels)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Advice only: without huge pages the memory works as any other.
    madvise(pixels, rounded, MADV_HUGEPAGE);
    if (cleared) std::memset(pixels, 0, bytes);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kPixelsKey, pixels, std::free) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(pixels);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

}  // namespace

cairo_surface_t* createImageSurface(int width, int height) {
    return newSurface(width, height, true);
}

cairo_surface_t* createUnclearedImageSurface(int width, int height) {
    return newSurface(width, height, false);
}

}  // namespace kit
