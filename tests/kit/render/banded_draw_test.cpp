// Pictures drawn a band of rows at a time, bands on several threads at once.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "RandomPixels.h"
#include "SceneHelpers.h"
#include "kit/display/BitmapData.h"
#include "kit/render/BitmapDraw.h"
#include "kit/stage/KitStartup.h"

using namespace kit;

namespace {

constexpr uint32_t kFill = 0xFFF0E8D0;
constexpr uint32_t kUntouched = 0xFF123456;
constexpr int kWidth = 61, kHeight = 47;

class BandedDrawing : public ::testing::Test {
  protected:
    void SetUp() override { kit::startKit(); }
};

std::shared_ptr<BitmapData> randomPicture(int width, int height, unsigned seed) {
    auto data = std::make_shared<BitmapData>(width, height, true, 0);
    std::mt19937 random(seed);
    scene::fillRandomly(*data, random);
    return data;
}

// Three layers with what a picture holds: vector shapes with rounded corners and alpha, bitmaps
// scaled, mirrored, tinted and faded, smoothed or not, and drop shadows of two colours of
// one bitmap (each colour replaces the other in the bitmap's cache while the drawing holds both),
// and a turned layer.
std::vector<render::BandedDraw::Layer> threeLayers(
    std::vector<std::shared_ptr<DisplayObject>>& keep) {
    auto creature = randomPicture(9, 7, 1);
    auto back = scene::group(scene::rect(0, 0, 40, 30, 0x10A040));
    auto round = make<Shape>();
    round->graphics().beginFill(0x2060A0, 0.7);
    round->graphics().drawRoundRect(3.5, 5.25, 25, 19, 9, 7);
    round->graphics().endFill();
    back->addChild(round);
    auto stretched = scene::bitmap(randomPicture(8, 8, 2), 20.4, 3.6, true);
    stretched->setScaleX(2.3);
    back->addChild(stretched);

    auto objects = scene::group();
    for (int i = 0; i < 4; ++i) {
        auto object = scene::group();
        auto shadow = scene::bitmap(creature, 2, 2, i % 2 == 0);
        shadow->setColorTransform(i < 2 ? ColorTransform(0, 0, 0, 0.4)
                                        : ColorTransform(0, 0, 0, 0.6, 40, 0, 90, 0));
        object->addChild(shadow);
        object->addChild(scene::bitmap(creature, 0, 0, i % 2 == 0));
        object->setScaleX(i == 1 ? -1.7 : 1.3);
        object->setScaleY(1.3);
        object->setX(5.5 + i * 13);
        object->setY(4 + i * 9.25);
        objects->addChild(object);
    }
    auto tinted = scene::bitmap(creature, 30, 30, true);
    tinted->setColorTransform(ColorTransform(0.5, 1, 0.25, 0.8, 20, 0, 0, 0));
    objects->addChild(tinted);
    auto faded = scene::bitmap(creature, 44, 12);
    faded->setAlpha(0.45);
    objects->addChild(faded);
    auto turned = scene::group(scene::bitmap(randomPicture(12, 10, 4), 0, 0, true));
    keep = {back, objects, turned};
    Matrix shifted;
    shifted.translate(-3.25, 1.5);
    const double c = std::cos(0.54), s = std::sin(0.54);
    return {{back.get(), Matrix()},
            {objects.get(), shifted},
            {turned.get(), Matrix(1.4 * c, 1.4 * s, -1.4 * s, 1.4 * c, 30.5, 20.25)}};
}

// The picture as a fill and a draw of each layer make it, band by band within clip rectangles
// (which gives the whole draw's pixels, but for steps of colour in smoothed turned pixels).
std::shared_ptr<BitmapData> drawnInBands(const std::vector<render::BandedDraw::Layer>& layers,
                                         int rows) {
    auto picture = std::make_shared<BitmapData>(kWidth, kHeight, true, 0);
    for (int top = 0; top < kHeight; top += rows) {
        const Rectangle band(0, top, kWidth, rows);
        picture->fillRect(band, kFill);
        for (const auto& layer : layers) picture->draw(*layer.source, &layer.matrix, &band);
    }
    return picture;
}

}  // namespace

// Bands painted at once on several threads, in no order, make the picture that a fill and a draw
// of each layer make within each band, pixel for pixel; a band touches no row outside it; and
// the bitmap counts as changed once the drawing ends.
TEST_F(BandedDrawing, BandsPaintedAtOnceMakeThePictureThatDrawsMake) {
    std::vector<std::shared_ptr<DisplayObject>> keep;
    const auto layers = threeLayers(keep);
    constexpr int kBand = 5;
    const auto expected = drawnInBands(layers, kBand);

    constexpr int kBands = (kHeight + kBand - 1) / kBand;
    BitmapData banded(kWidth, kHeight, true, kUntouched);
    const uint64_t before = banded.version();
    {
        render::BandedDraw drawing(banded, kFill, layers);
        ASSERT_TRUE(drawing.paintsOnAnyThread());
        // Odd bands first, from the bottom, four threads taking them as they come.
        auto paintBands = [&](int parity) {
            std::atomic<int> next{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < 4; ++t)
                threads.emplace_back([&] {
                    for (int i = next++; i < kBands; i = next++) {
                        const int band = kBands - 1 - i;
                        if (band % 2 == parity) drawing.paintRows(band * kBand, kBand);
                    }
                });
            for (auto& thread : threads) thread.join();
        };
        paintBands(1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool painted = (y / kBand) % 2 == 1;
                ASSERT_EQ(banded.getPixel32(x, y),
                          painted ? expected->getPixel32(x, y) : kUntouched)
                    << x << "," << y;
            }
        paintBands(0);
    }
    EXPECT_NE(banded.version(), before);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(banded.getPixel32(x, y), expected->getPixel32(x, y)) << x << "," << y;
}

// A layer that shows the bitmap being drawn reads rows that bands change: such a drawing says
// so, and paints each band as a fill and clipped draws of the layers do.
TEST_F(BandedDrawing, ALayerShowingItsOwnBitmapIsPaintedAsDrawsPaintIt) {
    auto reflectionOf = [](std::shared_ptr<BitmapData> data) {
        auto upsideDown = scene::bitmap(std::move(data), 7.5, kHeight, true);
        upsideDown->setScaleY(-1);
        return scene::group(upsideDown);
    };
    auto target = randomPicture(kWidth, kHeight, 3);
    auto expected = std::make_shared<BitmapData>(kWidth, kHeight, true, 0);
    expected->copyPixels(*target, Rectangle(0, 0, kWidth, kHeight), Point(0, 0));

    const auto seen = reflectionOf(target);
    {
        render::BandedDraw drawing(*target, kFill, {{seen.get(), Matrix()}});
        EXPECT_FALSE(drawing.paintsOnAnyThread());
        for (int top = 0; top < kHeight; top += 10) drawing.paintRows(top, 10);
    }
    const auto seenByDraws = reflectionOf(expected);
    for (int top = 0; top < kHeight; top += 10) {
        const Rectangle band(0, top, kWidth, 10);
        expected->fillRect(band, kFill);
        expected->draw(*seenByDraws, nullptr, &band);
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(target->getPixel32(x, y), expected->getPixel32(x, y)) << x << "," << y;
}

// Such a band writes no row outside it, not even the same pixels again: while it is painted, the
// encoder's threads read the rows above. Rows of whole pages outside the band are made read-only
// around each band's painting (a write there stops the test).
TEST_F(BandedDrawing, ALayerShowingItsOwnBitmapWritesOnlyTheBandsRows) {
    constexpr int kWide = 1024, kHigh = 300, kBand = 48;  // rows of one page each
    auto target = randomPicture(kWide, kHigh, 5);
    const auto before = target->getPixels(Rectangle(0, 0, kWide, kHigh));
    auto reflection = scene::bitmap(target, 0, kHigh, true);
    reflection->setScaleY(-1);
    const auto seen = scene::group(reflection);
    const auto stored = target->storedPixels();
    ASSERT_EQ(stored.rowBytes, 4096);
    auto* const pixels = const_cast<std::uint8_t*>(stored.bytes.data());
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(pixels) % 4096, 0u);
    auto guard = [&](int top, int height, int protection) {
        if (height > 0) {
            ASSERT_EQ(::mprotect(pixels + top * 4096, height * 4096, protection), 0);
        }
    };
    {
        render::BandedDraw drawing(*target, kFill, {{seen.get(), Matrix()}});
        ASSERT_FALSE(drawing.paintsOnAnyThread());
        for (int top = 0; top < kHigh; top += kBand) {
            const int height = std::min(kBand, kHigh - top);
            guard(0, top, PROT_READ);
            guard(top + height, kHigh - top - height, PROT_READ);
            drawing.paintRows(top, height);
            guard(0, kHigh, PROT_READ | PROT_WRITE);
        }
    }
    EXPECT_NE(target->getPixels(Rectangle(0, 0, kWide, kHigh)), before);
}
