/*
 * Checks BitmapVariants::withShadow against a reference computed one pixel at a time. The result
 * must grow by |dx| and |dy|. Each pixel must be the bitmap's stored premultiplied word laid over
 * a silhouette of the shadow colour, whose alpha is the bitmap's alpha scaled by the shadow alpha,
 * shifted by (dx, dy). Random bitmaps from seed 7 cover shadows shifted each way, a coloured
 * shadow and an unshifted one.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/PixelMath.h"
#include "kit/render/BitmapVariants.h"

#include "RandomPixels.h"

namespace {

using kit::BitmapData;
using kit::render::BitmapVariants;
namespace pixel = kit::pixel;

// The pixels painted over their silhouette, shifted by (dx, dy), one pixel at a time.
uint32_t expectedAt(const BitmapData& data, int x, int y, int dx, int dy, uint32_t color,
                    uint32_t alpha) {
    // A positive shift moves the shadow and a negative one moves the picture instead, so both land
    // at non-negative coordinates; dx = -3 gives sx = 0 and ix = 3.
    const int sx = std::max(dx, 0), sy = std::max(dy, 0);
    const int ix = std::max(-dx, 0), iy = std::max(-dy, 0);
    auto inside = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < data.width() && py < data.height();
    };
    uint32_t shade = 0;
    if (inside(x - sx, y - sy)) {
        // The silhouette's alpha is the source alpha scaled by alpha/255, and each colour channel
        // is premultiplied by it; with 0x336699 and alpha 128, red is mul255(0x33, a).
        const uint32_t a = pixel::mul255(pixel::alphaOf(data.getPixel32(x - sx, y - sy)), alpha);
        shade = pixel::pack(a, pixel::mul255((color >> 16) & 0xFF, a),
                            pixel::mul255((color >> 8) & 0xFF, a), pixel::mul255(color & 0xFF, a));
    }
    // Where the picture does not reach, the shadow alone is the answer, which is 0 where neither
    // covers.
    if (!inside(x - ix, y - iy)) return shade;
    // getPixel32 gives unpremultiplied colour: read the stored word instead.
    cairo_surface_t* s = data.surface();
    const auto* row = reinterpret_cast<const uint32_t*>(
        cairo_image_surface_get_data(s) + (y - iy) * cairo_image_surface_get_stride(s));
    // The picture lies over the shade, matching the order the test name states.
    return pixel::over(row[x - ix], shade);
}

TEST(BitmapVariants, APictureOverItsShadowIsEachPixelOverItsShiftedSilhouette) {
    struct Case {
        int width, height, dx, dy;
        uint32_t color, alpha;
    };
    const std::vector<Case> cases = {
        {37, 11, 2, 2, 0x000000, 102},  // a placed object's shadow
        {9, 23, 8, 8, 0x000000, 51},    // a held object's
        {13, 5, -3, 4, 0x000000, 255},  // shifted up-left and down
        {3, 2, 5, -1, 0x336699, 128},   // a coloured shadow
        {40, 7, 0, 0, 0x000000, 200},   // beneath the picture itself
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.dx << ","
                                        << c.dy << " colour " << c.color << " alpha " << c.alpha);
        BitmapData data(c.width, c.height, true, 0);
        scene::fillRandomly(data, random);
        cairo_surface_t* made =
            BitmapVariants::of(data).withShadow(c.dx, c.dy, c.color, c.alpha / 255.0, false);
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(cairo_image_surface_get_width(made), c.width + std::abs(c.dx));
        ASSERT_EQ(cairo_image_surface_get_height(made), c.height + std::abs(c.dy));
        // Flushing makes any pending cairo work visible before the memory is read directly.
        cairo_surface_flush(made);
        for (int y = 0; y < c.height + std::abs(c.dy); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                cairo_image_surface_get_data(made) + y * cairo_image_surface_get_stride(made));
            for (int x = 0; x < c.width + std::abs(c.dx); ++x)
                ASSERT_EQ(row[x], expectedAt(data, x, y, c.dx, c.dy, c.color, c.alpha))
                    << x << "," << y;
        }
    }
}

}  // namespace
