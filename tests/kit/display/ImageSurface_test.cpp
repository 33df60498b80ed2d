/*
 * Checks that kit::createImageSurface hands back ordinary cairo ARGB32 image surfaces. Each
 * surface must have cairo's own stride, start with every pixel zero and accept drawing. Sizes
 * cairo cannot hold must come back as cairo's error surface, not as null. The tests read pixel
 * memory directly through cairo_image_surface_get_data and walk rows by stride.
 */
#include "kit/display/ImageSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Small pictures come from cairo, large ones from memory of the kit's own: both start
// transparent black, draw alike and give their memory back when destroyed (the sanitizer
// build checks the last).
TEST(ImageSurface, SmallAndLargePicturesStartClearAndDrawAlike) {
    struct Size {
        int width, height;
    };
    // 2049 by 1031 is an odd, large size, so a wrong stride or a short buffer would show up on the
    // last row.
    for (const Size size : std::vector<Size>{{1, 1}, {300, 200}, {1024, 768}, {2049, 1031}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        cairo_surface_t* s = kit::createImageSurface(size.width, size.height);
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
        EXPECT_EQ(cairo_image_surface_get_width(s), size.width);
        EXPECT_EQ(cairo_image_surface_get_height(s), size.height);
        const int stride = cairo_image_surface_get_stride(s);
        // Pixel memory the kit supplies must use the same row pitch cairo would choose, or rows
        // read by stride would be misaligned.
        EXPECT_EQ(stride, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, size.width));

        // cairo requires a flush before the program reads the image data directly.
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        bool clear = true;
        // The `&& clear` test in the outer loop stops the scan at the first row that has a nonzero
        // pixel.
        for (int y = 0; y < size.height && clear; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            for (int x = 0; x < size.width; ++x) clear = clear && row[x] == 0;
        }
        EXPECT_TRUE(clear);

        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 0, 0);
        // Filling only the bottom-right pixel touches the last pixel of the buffer, which is
        // reached at (height-1)*stride plus width-1.
        cairo_rectangle(cr, size.width - 1, size.height - 1, 1, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        const auto* last =
            reinterpret_cast<const uint32_t*>(data + (size.height - 1) * stride) + size.width - 1;
        // Read as a native uint32, cairo's ARGB32 keeps alpha in the top byte and red next, so
        // opaque red reads back as 0xFFFF0000.
        EXPECT_EQ(*last, 0xFFFF0000u);
        cairo_surface_destroy(s);
    }
}

TEST(ImageSurface, SizesBeyondCairosLimitGiveItsErrorSurface) {
    // In 32768 by 64 only one side is too large, so one dimension alone must trigger the error,
    // however small the area.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{40000, 40000}, {32768, 64}}) {
        cairo_surface_t* s = kit::createImageSurface(w, h);
        ASSERT_NE(s, nullptr);
        EXPECT_NE(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
    }
}

}  // namespace
