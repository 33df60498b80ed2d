// Shrinking a picture for a catalog tile must keep its pixels valid premultiplied colour (no
// channel above alpha, which the PNG writer would wrap into a stray bright pixel) and add no
// colour of its own: every shrunken pixel is a mix of the colours it covers.

#include "tools/assetgen/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
struct Paint {
    double r, g, b, a;
};

struct Fixture {
    const char* what;
    Paint fill, ink;  // a faint fill edged by a strong outline, like a bubble
    int maxW, maxH;   // the shrink's box for a 240 by 180 picture
};

// Hard edges between faint and strong paint, and thin lines: what makes a sharpening filter ring.
assetgen::SurfacePtr draw(const Fixture& f) {
    assetgen::Canvas canvas(240, 180);
    cairo_t* cr = canvas.cr();
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, 30 + i * 45, 50 + (i % 2) * 12, 8 + i * 5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, f.fill.r, f.fill.g, f.fill.b, f.fill.a);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, f.ink.r, f.ink.g, f.ink.b, f.ink.a);
        cairo_set_line_width(cr, 1.5 + i * 0.5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 20 + i * 7, 120);
        cairo_line_to(cr, 200, 130 + i * 8);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 150, 100, 60, 60);
    cairo_set_source_rgba(cr, f.fill.r, f.fill.g, f.fill.b, f.fill.a);
    cairo_fill(cr);
    return canvas.take();
}
}  // namespace

TEST(IconShrink, KeepsColourWithinAlphaAndAddsNoColour) {
    const Fixture fixtures[] = {
        {"bubble", {0.85, 0.97, 1.0, 0.3}, {0.17, 0.42, 0.62, 0.85}, 20, 66},
        {"glowing lure", {1.0, 0.95, 0.5, 0.5}, {0.12, 0.15, 0.25, 1.0}, 81, 66},
        {"white on ink, odd scale", {1.0, 1.0, 1.0, 0.9}, {0.12, 0.15, 0.25, 1.0}, 47, 33},
        {"red on black, tiny", {0.9, 0.1, 0.1, 1.0}, {0.0, 0.0, 0.0, 1.0}, 20, 15},
    };
    for (const Fixture& f : fixtures) {
        auto source = draw(f);
        auto small = assetgen::fitWithin(source.get(), f.maxW, f.maxH);
        const int w = cairo_image_surface_get_width(small.get());
        const int h = cairo_image_surface_get_height(small.get());
        EXPECT_LE(w, f.maxW) << f.what;
        EXPECT_LE(h, f.maxH) << f.what;
        EXPECT_NEAR(double(w) / h, 240.0 / 180.0, 0.15) << f.what;
        EXPECT_TRUE(assetgen::validPremultiplied(small.get())) << f.what;
        // Cairo keeps blue, green, red from the low byte up.
        const double lo[] = {std::min(f.fill.b, f.ink.b), std::min(f.fill.g, f.ink.g),
                             std::min(f.fill.r, f.ink.r)};
        const double hi[] = {std::max(f.fill.b, f.ink.b), std::max(f.fill.g, f.ink.g),
                             std::max(f.fill.r, f.ink.r)};
        const int stride = cairo_image_surface_get_stride(small.get());
        const unsigned char* data = cairo_image_surface_get_data(small.get());
        int outside = 0;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x) {
                const int a = int(row[x] >> 24);
                if (a < 64) continue;  // too little colour to judge
                for (int c = 0; c < 3; ++c) {
                    const double straight = double((row[x] >> (8 * c)) & 0xFF) / a;
                    outside += straight < lo[c] - 0.02 || straight > hi[c] + 0.02;
                }
            }
        }
        EXPECT_EQ(outside, 0) << f.what << ": channels outside the colours drawn";
    }
}
