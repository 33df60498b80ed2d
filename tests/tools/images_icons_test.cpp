// A catalog tile is a shrunken copy of its object's picture, so every clearly visible pixel of the
// tile has a colour that the picture shows somewhere near. A faulty shrink leaves stray bright
// pixels of colours the picture has nowhere (red or yellow specks in a pale blue bubble).

#include "foundation/Catalog.h"
#include "images_decode.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdlib>
#include <memory>
#include <string>

using images_test::decode;
using images_test::Decoded;
using images_test::Rect;
using images_test::Rgba;
using images_test::runtimeDir;

namespace {
constexpr int kBin = 8;  // colour levels per palette cell
constexpr int kCells = 256 / kBin;
// How far a tile's colour may stray from the picture's, in palette cells per channel: mixing
// neighbouring colours in the shrink and the tile's thicker outlines stay well within it.
constexpr int kReach = 5;
// Only pixels with enough alpha count: fainter ones carry too little colour to judge.
constexpr int kVisible = 64;

using Palette = std::bitset<kCells * kCells * kCells>;

int cell(int r, int g, int b) {
    return (r / kBin * kCells + g / kBin) * kCells + b / kBin;
}

Palette paletteOf(const Decoded& image, const Rect& area) {
    Palette p;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Rgba c = images_test::straightPixel(image, x, y);
            if (c.a >= kVisible / 2) p.set(std::size_t(cell(c.r, c.g, c.b)));
        }
    }
    return p;
}

bool near(const Palette& p, const Rgba& c) {
    const int r0 = c.r / kBin, g0 = c.g / kBin, b0 = c.b / kBin;
    for (int r = std::max(0, r0 - kReach); r <= std::min(kCells - 1, r0 + kReach); ++r) {
        for (int g = std::max(0, g0 - kReach); g <= std::min(kCells - 1, g0 + kReach); ++g) {
            for (int b = std::max(0, b0 - kReach); b <= std::min(kCells - 1, b0 + kReach); ++b) {
                if (p.test(std::size_t((r * kCells + g) * kCells + b))) return true;
            }
        }
    }
    return false;
}

// The object's picture as the scene shows it at rest: its image, or its sheet's first frame.
bool pictureOf(const wavelorn::ObjectConfig& c, Decoded& image, Rect& area) {
    std::string id = c.assetPath;
    if (c.isAnimated()) {
        const std::string description = c.readSpriteSheetPath();
        const auto frames = images_test::sheetFrames(runtimeDir() / description);
        if (frames.empty()) return false;
        area = frames.front();
        id = description.substr(0, description.size() - 4) + ".png";
    }
    auto decoded = decode(runtimeDir() / id);
    if (!decoded || !decoded->pixels) return false;
    image = *decoded;
    if (!c.isAnimated()) area = {0, 0, image.width, image.height};
    return true;
}
}  // namespace

TEST(CatalogIcons, ShowOnlyColoursOfTheirPicture) {
    for (const auto& object : wavelorn::Catalog::objects()) {
        Decoded picture;
        Rect area;
        ASSERT_TRUE(pictureOf(object, picture, area)) << object.name;
        const auto icon = decode(runtimeDir() / object.iconPath);
        ASSERT_TRUE(icon.has_value() && icon->pixels) << object.iconPath;
        const auto palette = std::make_unique<Palette>(paletteOf(picture, area));
        int strays = 0;
        std::string first;
        for (int y = 0; y < icon->height; ++y) {
            for (int x = 0; x < icon->width; ++x) {
                const Rgba c = images_test::straightPixel(*icon, x, y);
                if (c.a < kVisible || near(*palette, c)) continue;
                if (strays++ == 0) {
                    first = "(" + std::to_string(x) + "," + std::to_string(y) + ") rgb " +
                            std::to_string(c.r) + " " + std::to_string(c.g) + " " +
                            std::to_string(c.b);
                }
            }
        }
        EXPECT_EQ(strays, 0) << object.iconPath << ": first at " << first;
    }
}
