#pragma once
// Random pictures for renderer tests.
#include <cairo.h>

#include <cstdint>
#include <random>

#include "kit/display/BitmapData.h"
#include "kit/display/PixelMath.h"

namespace scene {

// Random premultiplied pixels, most of them fully opaque or fully clear, as pictures are.
inline void fillRandomly(kit::BitmapData& data, std::mt19937& random) {
    namespace pixel = kit::pixel;
    cairo_surface_t* s = data.surface();
    cairo_surface_flush(s);
    for (int y = 0; y < data.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < data.width(); ++x) {
            const uint32_t kind = random() % 4;
            const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
            const uint32_t c = random();
            row[x] = pixel::pack(a, pixel::mul255(c & 0xFF, a), pixel::mul255((c >> 8) & 0xFF, a),
                                 pixel::mul255((c >> 16) & 0xFF, a));
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace scene
