// Showing the frame in a window of another size: what a frame with a few changed rectangles
// writes must be exactly what scaling the whole frame writes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "kit/stage/FrameScaler.h"
#include "kit/stage/Window.h"

using namespace kit;

namespace {

// Image of width × height 32-bit pixels stored row after row with no padding, so one row is width
// × 4 bytes, the stride in bytes that FrameScaler takes. Indexes are computed in size_t so a large
// frame cannot overflow int, and at does not check bounds.
struct Pixels {
    int width, height;
    std::vector<uint32_t> data;
    Pixels(int w, int h, uint32_t fill = 0) : width(w), height(h), data(size_t(w) * h, fill) {}
    uint32_t* row(int y) { return data.data() + size_t(y) * width; }
    uint32_t& at(int x, int y) { return data[size_t(y) * width + x]; }
    size_t stride() const { return size_t(width) * 4; }
};

// Each pixel gets an opaque colour (top byte 0xFF) from an mt19937 seeded with seed, so a seed
// gives the same frame on every run, and neighbouring pixels differ, so reading the wrong source
// pixel shows up as a mismatch.
Pixels noise(int w, int h, unsigned seed) {
    Pixels p(w, h);
    std::mt19937 random(seed);
    for (uint32_t& v : p.data) v = 0xFF000000u | (random() & 0xFFFFFF);
    return p;
}

// Repaints only the pixels of r, columns x to right() − 1 and rows y to bottom() − 1, with new
// opaque colours; r must lie inside the frame, since at does not check.
void change(Pixels& frame, const IntRect& r, unsigned seed) {
    std::mt19937 random(seed);
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x) frame.at(x, y) = 0xFF000000u | (random() & 0xFFFFFF);
}

// The frame's pixel that window pixel (x, y) shows, by the rule FrameScaler promises.
uint32_t shown(Pixels& frame, const IntRect& place, int x, int y) {
    // The window pixel's centre, x − place.x + 0.5, scaled by frame.width / place.width and
    // floored, kept in integers with 64-bit products. For the twice-the-size layout (frame 64
    // wide, place at 6, width 128), x 6 and 7 give 64/256 and 192/256, both column 0, and x 8
    // gives 320/256, column 1.
    int sx = int((int64_t(2 * (x - place.x) + 1) * frame.width) / (2 * int64_t(place.width)));
    int sy = int((int64_t(2 * (y - place.y) + 1) * frame.height) / (2 * int64_t(place.height)));
    return frame.at(sx, sy);
}

struct Layout {
    const char* what;
    int stageWidth, stageHeight;
    int windowWidth, windowHeight;
    IntRect place;
};

// The desktop case scales 1024 × 768 by 1.40625 into 1440 × 1080 with 240-pixel bars each side;
// the odd sizes give ratios that are not whole numbers, so the rounding of the centre rule is
// exercised.
const Layout kLayouts[] = {
    {"full screen on a 1920 x 1080 desktop", 1024, 768, 1920, 1080, {240, 0, 1440, 1080}},
    {"twice the size", 64, 48, 140, 100, {6, 2, 128, 96}},
    {"smaller than the stage", 1024, 768, 800, 620, {0, 10, 800, 600}},
    {"unscaled", 120, 90, 120, 90, {0, 0, 120, 90}},
    {"odd sizes", 37, 23, 101, 67, {3, 1, 97, 61}},
};

}  // namespace

// The window starts filled with 0xFF123456 and the whole window is asked for, so a pixel outside
// place that still holds that fill proves the scaler clipped to place and left the margins alone.
TEST(FrameScaler, ShowsTheStagePixelUnderEachWindowPixelsCentreAndNothingOutsideItsPlace) {
    for (const Layout& l : kLayouts) {
        Pixels frame = noise(l.stageWidth, l.stageHeight, 1);
        Pixels window(l.windowWidth, l.windowHeight, 0xFF123456);
        FrameScaler scaler;
        scaler.setLayout(l.stageWidth, l.stageHeight, l.place);
        scaler.scale(frame.data.data(), frame.stride(), window.data.data(), window.stride(),
                     {0, 0, l.windowWidth, l.windowHeight});
        for (int y = 0; y < l.windowHeight; ++y)
            for (int x = 0; x < l.windowWidth; ++x) {
                const bool inside = l.place.contains({x, y, 1, 1});
                const uint32_t want = inside ? shown(frame, l.place, x, y) : 0xFF123456u;
                ASSERT_EQ(window.at(x, y), want) << l.what << ", window pixel " << x << "," << y;
            }
        // The corners show the stage's corners.
        EXPECT_EQ(window.at(l.place.x, l.place.y), frame.at(0, 0)) << l.what;
        // The centre rule reaches the last column too: for 1024 into 800 the last window pixel
        // maps to 1599 · 1024 / 1600 = 1023.36, floored to 1023.
        EXPECT_EQ(window.at(l.place.right() - 1, l.place.bottom() - 1),
                  frame.at(l.stageWidth - 1, l.stageHeight - 1))
            << l.what;
    }
}

// After a full first paint, each round changes a random frame rectangle, rescales only
// windowPixelsOf it and compares with a fresh full rescale; a window rect missing a pixel fails
// the comparison, and one covering a pixel whose source is unchanged fails the check after it.
TEST(FrameScaler, ScalingWhatShowsTheChangedRectanglesEqualsScalingTheWholeFrame) {
    for (const Layout& l : kLayouts) {
        FrameScaler scaler;
        scaler.setLayout(l.stageWidth, l.stageHeight, l.place);
        Pixels frame = noise(l.stageWidth, l.stageHeight, 2);
        Pixels window(l.windowWidth, l.windowHeight);
        scaler.scale(frame.data.data(), frame.stride(), window.data.data(), window.stride(),
                     l.place);
        std::mt19937 random(3);
        for (int round = 0; round < 40; ++round) {
            // Rectangles of every size, single pixels and the frame's edges included.
            int x = int(random() % l.stageWidth), y = int(random() % l.stageHeight);
            // The width is drawn from 1 to stageWidth − x, so the rectangle stays inside the
            // frame; x = stageWidth − 1 forces w = 1 on the right edge.
            int w = 1 + int(random() % (l.stageWidth - x)),
                h = 1 + int(random() % (l.stageHeight - y));
            if (round % 4 == 0) w = h = 1;
            const IntRect changed{x, y, w, h};
            change(frame, changed, 100 + round);
            const IntRect shows = scaler.windowPixelsOf(changed);
            scaler.scale(frame.data.data(), frame.stride(), window.data.data(), window.stride(),
                         shows);

            // Both images start at 0 and only place is scaled into whole, so comparing the full
            // vectors also proves the margins of window were never written.
            Pixels whole(l.windowWidth, l.windowHeight);
            scaler.scale(frame.data.data(), frame.stride(), whole.data.data(), whole.stride(),
                         l.place);
            ASSERT_EQ(window.data, whole.data) << l.what << ", round " << round;
            // And no more than what shows the change was written.
            for (int wy = shows.y; wy < shows.bottom(); ++wy)
                for (int wx = shows.x; wx < shows.right(); ++wx) {
                    int sx = int((int64_t(2 * (wx - l.place.x) + 1) * l.stageWidth) /
                                 (2 * int64_t(l.place.width)));
                    int sy = int((int64_t(2 * (wy - l.place.y) + 1) * l.stageHeight) /
                                 (2 * int64_t(l.place.height)));
                    ASSERT_TRUE(changed.contains({sx, sy, 1, 1}))
                        << l.what << ", window pixel " << wx << "," << wy;
                }
        }
        // A rectangle wholly outside the stage shows nothing; one spilling past every edge is
        // clipped to the stage and shows exactly place.
        EXPECT_TRUE(scaler.windowPixelsOf({-5, -5, 3, 3}).isEmpty()) << l.what;
        EXPECT_EQ(scaler.windowPixelsOf({-5, -5, l.stageWidth + 10, l.stageHeight + 10}), l.place)
            << l.what;
    }
}

// A 300 x 200 window showing frames of other sizes, larger and smaller: only what shows the
// changes is written, and the window holds a whole rescale of the last frame, letterboxed in
// black.
TEST(WindowPresent, WritesWhatAWholeRescaleWrites) {
    // The dummy video driver draws into memory, so the window opens without a display;
    // SDL_VIDEODRIVER stays set after the test.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("KIT_WINDOWED", "1", 1);
    Window window("present probe", 0, 300, 200);
    const struct { int width, height; } frames[] = {{150, 100}, {120, 100}, {300, 200}, {400, 250}};
    for (const auto& size : frames) {
        // The frame fits the window, centred.
        const double scale = std::min(300.0 / size.width, 200.0 / size.height);
        // For 120 × 100 the scale is min(2.5, 2) = 2, giving 240 × 200 at x 30, y 0; for 400 × 250
        // it is 0.75, and the height 187.5 rounds to 188 at y round(6.25) = 6.
        const IntRect place{int(std::lround((300 - size.width * scale) / 2)),
                            int(std::lround((200 - size.height * scale) / 2)),
                            int(std::lround(size.width * scale)),
                            int(std::lround(size.height * scale))};
        Pixels frame = noise(size.width, size.height, 4);
        const IntRect all{0, 0, size.width, size.height};
        // The first present marks the whole frame changed, so the window holds a full rescale
        // before the rounds start.
        window.present(frame.data.data(), size.width, size.height, int(frame.stride()), {all});
        for (int round = 0; round < 6; ++round) {
            const IntRect changed{7 * round, 5 * round, 9 + round * 3, 4 + round};
            change(frame, changed, 10 + round);
            // A window pixel that shows none of the changes, marked: it must stay as it is.
            SDL_Surface* shown = window.surface();
            ASSERT_NE(shown, nullptr);
            // Bottom-left pixel of place, showing frame pixel (0, height − 1), which no change
            // covers: rows are stepped by pitch bytes, then place.x 4-byte pixels across.
            auto* marked = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shown->pixels) +
                                                       size_t(place.bottom() - 1) * shown->pitch) +
                           place.x;
            const uint32_t before = *marked;
            *marked = 0x00ABCDEF;
            window.present(frame.data.data(), size.width, size.height, int(frame.stride()),
                           {changed, {size.width - 3, size.height - 2, 3, 2}});
            EXPECT_EQ(*marked, 0x00ABCDEFu) << "written though it shows no change";
            *marked = before;

            Pixels whole(shown->w, shown->h, 0xFF000000);
            FrameScaler scaler;
            scaler.setLayout(size.width, size.height, place);
            scaler.scale(frame.data.data(), frame.stride(), whole.data.data(), whole.stride(),
                         place);
            // Converted to ARGB8888 so rows compare with the 0xAARRGGBB values FrameScaler writes;
            // OR-ing in 0xFF000000 ignores whatever alpha the window surface holds.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0);
            ASSERT_NE(argb, nullptr);
            for (int y = 0; y < argb->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch);
                for (int x = 0; x < argb->w; ++x)
                    ASSERT_EQ(row[x] | 0xFF000000u, whole.at(x, y))
                        << size.width << "x" << size.height << " frame, round " << round
                        << ", window pixel " << x << "," << y;
            }
            SDL_FreeSurface(argb);
        }
    }
    unsetenv("KIT_WINDOWED");
}
