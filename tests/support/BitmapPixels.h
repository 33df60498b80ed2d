#pragma once
// Helpers for tests that check pixels: build small bitmaps pixel by pixel and compare colours
// with a tolerance.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "kit/display/BitmapData.h"
#include "kit/display/PixelMath.h"

namespace pixels {

// Writes one unmultiplied ARGB pixel.
inline void set(kit::BitmapData& data, int x, int y, uint32_t argb) {
    cairo_surface_t* s = data.surface();
    cairo_surface_flush(s);
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                            y * cairo_image_surface_get_stride(s));
    row[x] = kit::pixel::premultiply(argb);
    cairo_surface_mark_dirty(s);
    data.markChanged();
}

// A transparent bitmap holding the given unmultiplied ARGB pixels, row by row.
inline std::shared_ptr<kit::BitmapData> bitmap(int width, int height,
                                               std::initializer_list<uint32_t> argb) {
    auto data = std::make_shared<kit::BitmapData>(width, height, true, 0);
    int i = 0;
    for (uint32_t p : argb) {
        set(*data, i % width, i / width, p);
        ++i;
    }
    return data;
}

// The same colour in every pixel.
inline std::shared_ptr<kit::BitmapData> filled(int width, int height, uint32_t argb) {
    return std::make_shared<kit::BitmapData>(width, height, true, argb);
}

inline std::string hex(uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

// Every channel within `tolerance` of the expected one.
inline ::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 0) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << hex(actual) << " is not " << hex(expected) << " within " << tolerance;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace pixels
