// The vector blend must give pixman's OVER to the bit, whatever the run's length or the mix of
// clear, opaque and translucent pixels: the composer mixes both ways within one frame.
#include <gtest/gtest.h>
#include <pixman.h>

#include <random>
#include <vector>

#include "kit/render/BlendOver.h"

namespace {

// A premultiplied pixel: clear, opaque or translucent, about a third each.
uint32_t somePixel(std::mt19937& random) {
    const uint32_t kind = random() % 3;
    if (kind == 0) return 0;
    const uint32_t a = kind == 1 ? 255 : random() % 256;
    auto channel = [&] { return a == 0 ? 0u : uint32_t(random() % (a + 1)); };
    return a << 24 | channel() << 16 | channel() << 8 | channel();
}

std::vector<uint32_t> pixmanOver(const std::vector<uint32_t>& from, std::vector<uint32_t> into,
                                 int width, int height) {
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                                 const_cast<uint32_t*>(from.data()), width * 4);
    pixman_image_t* d =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, into.data(), width * 4);
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(s);
    pixman_image_unref(d);
    return into;
}

TEST(BlendOver, MatchesPixmanForEveryRunLengthAndPixelMix) {
    std::mt19937 random(11);
    for (int width : {1, 3, 7, 8, 9, 15, 16, 17, 31, 64, 101}) {
        const int height = 5;
        std::vector<uint32_t> from(size_t(width) * height), into(from.size());
        for (auto& p : from) p = somePixel(random);
        for (auto& p : into) p = somePixel(random);
        const std::vector<uint32_t> expected = pixmanOver(from, into, width, height);

        std::vector<uint32_t> scalar = into;
        kit::render::blendOverScalar(from.data(), width, scalar.data(), width, width, height);
        EXPECT_EQ(scalar, expected) << "one at a time, width " << width;

        std::vector<uint32_t> vector = into;
        if (kit::render::blendOver(from.data(), width, vector.data(), width, width, height)) {
            EXPECT_EQ(vector, expected) << "eight at a time, width " << width;
        } else {
            EXPECT_EQ(vector, into) << "declined, yet blended";
        }
    }
}

// Every source alpha against every destination level of one channel: the rounding of each.
TEST(BlendOver, RoundsEveryAlphaAsPixmanDoes) {
    std::vector<uint32_t> from, into;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t d = 0; d < 256; ++d) {
            from.push_back(a << 24 | (a / 2) << 16 | (a / 3) << 8 | a);
            into.push_back(d << 24 | d << 16 | (255 - d) << 8 | d / 2);
        }
    const int width = 256, height = 256;
    const std::vector<uint32_t> expected = pixmanOver(from, into, width, height);
    std::vector<uint32_t> scalar = into, vector = into;
    kit::render::blendOverScalar(from.data(), width, scalar.data(), width, width, height);
    EXPECT_EQ(scalar, expected);
    if (kit::render::blendOver(from.data(), width, vector.data(), width, width, height)) {
        EXPECT_EQ(vector, expected);
    }
}

// Strides wider than the run: pixels outside the run stay as they were.
TEST(BlendOver, LeavesPixelsOutsideTheRunAlone) {
    const int stride = 40, width = 21, height = 3;
    std::vector<uint32_t> from(size_t(stride) * height, 0xFF112233u);
    std::vector<uint32_t> into(from.size(), 0xFF445566u);
    if (!kit::render::blendOver(from.data() + 2, stride, into.data() + 5, stride, width, height)) {
        kit::render::blendOverScalar(from.data() + 2, stride, into.data() + 5, stride, width,
                                     height);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x)
            EXPECT_EQ(into[size_t(y) * stride + x],
                      x >= 5 && x < 5 + width ? 0xFF112233u : 0xFF445566u)
                << x << "," << y;
}

}  // namespace
