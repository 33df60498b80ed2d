/*
 * Checks that painting an item, or its shadow and then the item, over a target that already holds
 * pixels ends the same as clearing the area first and then painting normally. Each case builds a
 * RenderItem from one random 12x9 bitmap and paints it both ways onto a freshly filled 40x40
 * ARGB32 surface. The two results are then compared pixel by pixel. Unsmoothed cases, and
 * whole-pixel placements with at most a flip, must match exactly. Smoothed, resampled cases may
 * differ by one level per channel. The shadow is the same bitmap under the black transform, moved
 * two bitmap pixels right and down.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/render/ItemPainter.h"
#include "kit/render/RenderItem.h"

#include "RandomPixels.h"

namespace {

using kit::BitmapData;
using kit::ColorTransform;
using kit::IntRect;
using kit::Matrix;
using kit::RenderItem;

// Side of every test surface; usedTarget and pixelsOf both walk exactly kSize rows of kSize words.
constexpr int kSize = 40;

// A target whose pixels hold something left from before.
cairo_surface_t* usedTarget() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    // Flushing before writing into the surface's memory lets pending cairo drawing land first;
    // mark_dirty below tells cairo the memory changed behind its back.
    cairo_surface_flush(s);
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                y * cairo_image_surface_get_stride(s));
        // Opaque, with red rising by 5 per column and blue by 5 per row, so any old pixel left
        // uncleared shows a colour of its own; (3,4) holds 0xFF0F0014.
        for (int x = 0; x < kSize; ++x) row[x] = 0xFF000000u | uint32_t(x * 5) << 16 | y * 5;
    }
    cairo_surface_mark_dirty(s);
    return s;
}

RenderItem bitmapItem(const BitmapData& data, const Matrix& m, const ColorTransform& ct,
                      const IntRect& bounds) {
    RenderItem item;
    item.kind = RenderItem::Kind::Bitmap;
    // The item keeps only a pointer, so the BitmapData must outlive it; here the data lives for
    // the whole test.
    item.bitmap = &data;
    item.matrix = m;
    item.color = ct;
    item.smoothing = true;
    item.bounds = bounds;
    return item;
}

std::vector<uint32_t> pixelsOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    std::vector<uint32_t> out;
    for (int y = 0; y < kSize; ++y) {
        // Rows are addressed by stride, which may exceed kSize * 4, and only the first kSize words
        // of each are copied; index i in the result is pixel (i % kSize, i / kSize).
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                            y * cairo_image_surface_get_stride(s));
        out.insert(out.end(), row, row + kSize);
    }
    return out;
}

TEST(PaintWithinOverAnything, EndsAsClearingTheAreaAndPaintingIntoIt) {
    std::mt19937 random(11);
    // A fixed seed makes the random pixels the same on every run.
    BitmapData data(12, 9, true, 0);
    scene::fillRandomly(data, random);
    const ColorTransform plain;
    const ColorTransform faded(1, 1, 1, 0.5);
    const ColorTransform black(0, 0, 0, 0.4);
    const ColorTransform tinted(0.5, 1, 1, 1, 20);
    const IntRect all{0, 0, kSize, kSize};
    struct Case {
        std::string name;
        Matrix matrix;
        ColorTransform color;
        IntRect bounds;  // the item's
        IntRect area;    // painted
        bool withShadow;
        bool smoothing = true;
    };
    // Most cases paint exactly the item's bounds. The "cut by the edge" cases give bounds smaller
    // than the scaled picture (a 2x scale of 12x9 covers 24x18, yet the bounds are 10x10) and a
    // larger area. The "wider" case paints the whole surface, so old pixels outside the item must
    // also end cleared.
    const std::vector<Case> cases = {
        {"placed at whole pixels",
         Matrix(1, 0, 0, 1, 5, 6),
         plain,
         {5, 6, 12, 9},
         {5, 6, 12, 9},
         false},
        {"scaled at a fraction",
         Matrix(1.7, 0, 0, 1.3, 3.4, 2.6),
         plain,
         {3, 2, 22, 14},
         {3, 2, 22, 14},
         false},
        {"mirrored",
         Matrix(-1.5, 0, 0, 1.5, 30.2, 4.5),
         plain,
         {12, 4, 19, 15},
         {12, 4, 19, 15},
         false},
        {"rotated",
         Matrix(0.8, 0.6, -0.6, 0.8, 15, 3),
         plain,
         {8, 1, 19, 19},
         {8, 1, 19, 19},
         false},
        {"faded", Matrix(1, 0, 0, 1, 5, 6), faded, {5, 6, 12, 9}, {5, 6, 12, 9}, false},
        {"as a silhouette",
         Matrix(1.2, 0, 0, 1.2, 4.5, 6),
         black,
         {3, 5, 18, 14},
         {3, 5, 18, 14},
         false},
        {"tinted", Matrix(1, 0, 0, 1, 5, 6), tinted, {5, 6, 12, 9}, {5, 6, 12, 9}, false},
        {"cut by the edge of what shows",
         Matrix(2, 0, 0, 2, 4, 4),
         plain,
         {4, 4, 10, 10},
         {4, 4, 30, 30},
         false},
        {"scaled without smoothing",
         Matrix(1.7, 0, 0, 1.3, 3.4, 2.6),
         plain,
         {3, 2, 22, 14},
         {3, 2, 22, 14},
         false,
         false},
        {"rotated without smoothing",
         Matrix(0.8, 0.6, -0.6, 0.8, 15, 3),
         plain,
         {8, 1, 19, 19},
         {8, 1, 19, 19},
         false,
         false},
        {"in an area wider than the item",
         Matrix(1, 0, 0, 1, 5, 6),
         plain,
         {5, 6, 12, 9},
         all,
         false},
        {"over its shadow",
         Matrix(1.5, 0, 0, 1.5, 4.3, 5),
         plain,
         {4, 5, 22, 17},
         {4, 5, 22, 17},
         true},
        {"mirrored over its shadow",
         Matrix(-1.5, 0, 0, 1.5, 30, 5),
         plain,
         {9, 5, 22, 17},
         {9, 5, 22, 17},
         true},
        {"over its shadow, cut by the edge of what shows",
         Matrix(1.5, 0, 0, 1.5, 4, 5),
         plain,
         {4, 5, 10, 10},
         {4, 5, 30, 30},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderItem image = bitmapItem(data, c.matrix, c.color, c.bounds);
        image.smoothing = c.smoothing;
        RenderItem shadow = bitmapItem(data, c.matrix, black, c.bounds);
        shadow.smoothing = c.smoothing;
        // Two pixels of the bitmap to the right and down.
        shadow.matrix.tx += 2 * c.matrix.a + 2 * c.matrix.c;
        shadow.matrix.ty += 2 * c.matrix.b + 2 * c.matrix.d;
        // With a shadow, the shadow goes first and the image is laid over it; without one, the
        // image is painted alone and the second item is null.
        const RenderItem& first = c.withShadow ? shadow : image;
        const RenderItem* second = c.withShadow ? &image : nullptr;

        cairo_surface_t* expected = usedTarget();
        cairo_t* e = cairo_create(expected);
        // Reference result: the CLEAR operator makes the area transparent, then OVER is restored
        // so paintWithin composes as usual.
        cairo_rectangle(e, c.area.x, c.area.y, c.area.width, c.area.height);
        cairo_set_operator(e, CAIRO_OPERATOR_CLEAR);
        cairo_fill(e);
        cairo_set_operator(e, CAIRO_OPERATOR_OVER);
        kit::render::paintWithin(e, first, second, c.area);
        cairo_destroy(e);

        cairo_surface_t* actual = usedTarget();
        cairo_t* a = cairo_create(actual);
        // One call must both replace the old pixels in the area and paint the items.
        kit::render::paintWithinOverAnything(a, first, second, c.area);
        cairo_destroy(a);

        // Sampled between its pixels, a picture may round one level apart; otherwise exact.
        const bool sampled =
            c.smoothing && !(std::fabs(c.matrix.a) == 1 && c.matrix.b == 0 && c.matrix.c == 0 &&
                             std::fabs(c.matrix.d) == 1 && c.matrix.tx == std::floor(c.matrix.tx) &&
                             c.matrix.ty == std::floor(c.matrix.ty));
        const std::vector<uint32_t> got = pixelsOf(actual), want = pixelsOf(expected);
        if (!sampled) {
            EXPECT_EQ(got, want);
        } else {
            // Each of the four 8-bit channels is compared on its own; ASSERT stops at the first
            // pixel that is off, and the message turns the index back into x,y.
            for (size_t i = 0; i < got.size(); ++i)
                for (int shift = 0; shift < 32; shift += 8)
                    ASSERT_LE(
                        std::abs(int((got[i] >> shift) & 0xFF) - int((want[i] >> shift) & 0xFF)), 1)
                        << "pixel " << i % kSize << "," << i / kSize;
        }
        cairo_surface_destroy(expected);
        cairo_surface_destroy(actual);
    }
}

}  // namespace
