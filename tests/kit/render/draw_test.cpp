// BitmapData::draw and the painting rules it shares with the frame composer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SceneHelpers.h"
#include "kit/base/Error.h"
#include "kit/display/BitmapData.h"
#include "kit/stage/KitStartup.h"
#include "support/BitmapPixels.h"

using namespace kit;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000;

// The pixels of row `y` as a vector, for whole-row comparisons.
std::vector<uint32_t> row(const BitmapData& data, int y) {
    std::vector<uint32_t> out;
    for (int x = 0; x < data.width(); ++x) out.push_back(data.getPixel32(x, y));
    return out;
}

// Drawing takes the renderer, which the kit connects when it starts.
class Draw : public ::testing::Test {
  protected:
    void SetUp() override { kit::startKit(); }
};

}  // namespace

TEST(DrawBeforeStart, ThrowsInsteadOfDrawingNothing) {
    // Runs without the fixture because it needs the painter absent. With it detached, draw must
    // throw kit::Error rather than return with the target untouched. Reconnecting through startKit
    // then lets the same draw paint red, and leaves the painter in place for later tests.
    BitmapData::connectPainter(nullptr);
    BitmapData target(1, 1);
    EXPECT_THROW(target.draw(*scene::group(scene::rect(0, 0, 1, 1, 0xFF0000))), kit::Error);
    kit::startKit();
    target.draw(*scene::group(scene::rect(0, 0, 1, 1, 0xFF0000)));
    EXPECT_EQ(target.getPixel32(0, 0), 0xFFFF0000u);
}

// The 2-pixel source scaled by 4 covers the 8-pixel target exactly. Nearest sampling maps target
// pixels 0..3 to source pixel 0 and 4..7 to source pixel 1, so no grey appears.
TEST_F(Draw, NearestShowsWholeSourcePixelsAndSmoothingBlends) {
    auto source = pixels::bitmap(2, 1, {kBlack, kWhite});
    auto shown = scene::bitmap(source);
    shown->setScaleX(4);

    // A transparent target filled with 0, so any pixel the bitmap failed to cover would read as 0
    // and not as a colour.
    BitmapData nearest(8, 1, true, 0);
    nearest.draw(*scene::group(shown));
    EXPECT_EQ(row(nearest, 0), std::vector<uint32_t>({kBlack, kBlack, kBlack, kBlack, kWhite,
                                                      kWhite, kWhite, kWhite}));

    // Target pixel 3 samples source x 0.875: 3/8 of the way from black to white.
    shown->setSmoothing(true);
    BitmapData smooth(8, 1, true, 0);
    smooth.draw(*scene::group(shown));
    EXPECT_TRUE(pixels::near(smooth.getPixel32(3, 0), 0xFF606060, 3));
    // Pixel 4 has its centre at 4.5, and 4.5 / 4 - 0.5 = 0.625, which is 5/8 of the way to white.
    // 255 * 5/8 is about 159, or 0x9F, with 3 units allowed for rounding.
    EXPECT_TRUE(pixels::near(smooth.getPixel32(4, 0), 0xFF9F9F9F, 3));
}

TEST_F(Draw, AlphaMultipliesDownTheTree) {
    auto inner = scene::group(scene::rect(0, 0, 1, 1, 0xFF0000));
    inner->setAlpha(0.5);
    auto outer = scene::group(inner);
    outer->setAlpha(0.5);
    BitmapData target(1, 1);
    // Effective alpha is 0.5 * 0.5 = 0.25. Green and blue keep 255 * 0.75, which is about 191
    // (0xBF), while red stays 0xFF.
    target.draw(*scene::group(outer));
    // A quarter of red over white.
    EXPECT_TRUE(pixels::near(target.getPixel32(0, 0), 0xFFFFBFBF, 1));
}

TEST_F(Draw, ShadowColourTransformGivesABlackSilhouetteAtItsAlpha) {
    auto image = pixels::bitmap(2, 1, {kRed, 0x8000FF00});
    auto shadow = scene::bitmap(image);
    // The multipliers zero red, green and blue, turning every pixel black, and scale alpha by 0.4.
    shadow->setColorTransform(ColorTransform(0, 0, 0, 0.4));
    BitmapData target(2, 1);
    // Pixel 0 is opaque, so black at 0.4 over white leaves 255 * 0.6 = 153 (0x99). Pixel 1 has
    // alpha 0x80, about 0.5, so it gets 0.2 black and 255 * 0.8 = 204 (0xCC).
    target.draw(*scene::group(shadow));
    EXPECT_TRUE(pixels::near(target.getPixel32(0, 0), 0xFF999999, 1));  // 40% black
    EXPECT_TRUE(pixels::near(target.getPixel32(1, 0), 0xFFCCCCCC, 1));  // 40% of half

    // The transform belongs to the object: new pixels are shown the same way.
    shadow->setBitmapData(pixels::filled(2, 1, kBlue));
    BitmapData again(2, 1);
    again.draw(*scene::group(shadow));
    // Opaque blue now sits where the half-transparent green was, so pixel 1 darkens like pixel 0
    // did before.
    EXPECT_TRUE(pixels::near(again.getPixel32(1, 0), 0xFF999999, 1));
}

TEST_F(Draw, ColourTransformReachesTheWholeSubtree) {
    auto holder = scene::group(scene::bitmap(pixels::filled(1, 1, kWhite)),
                               scene::rect(1, 0, 1, 1, 0xFF0000));
    // Each of the white pixel and the red rect keeps red 255, loses green, and has blue become 0 *
    // b + 255. Both come out 0xFFFF00FF.
    holder->setColorTransform(ColorTransform(1, 0, 0, 1, 0, 0, 255, 0));  // no green, full blue
    BitmapData target(2, 1);
    target.draw(*scene::group(holder));
    EXPECT_EQ(target.getPixel32(0, 0), 0xFFFF00FFu);
    EXPECT_EQ(target.getPixel32(1, 0), 0xFFFF00FFu);
}

TEST_F(Draw, RoundRectCornerSizesAreDiameters) {
    auto plate = scene::rect(0, 0, 0, 0, 0);
    plate->graphics().clear();
    plate->graphics().beginFill(0x0694B6, 1);
    plate->graphics().drawRoundRect(0, 0, 40, 40, 20, 20);  // corner radius 10
    plate->graphics().endFill();
    // The transparent target reads 0 wherever the rounded corners leave the background.
    BitmapData target(40, 40, true, 0);
    target.draw(*scene::group(plate));
    // The corner centre sits at (10, 10). Pixel (1, 1) has its centre at (1.5, 1.5), about 12
    // away, so it lies outside a radius of 10. The same holds at (38, 38) against (30, 30).
    const int clear[][2] = {{0, 0}, {1, 1}, {39, 0}, {0, 39}, {39, 39}, {38, 38}};
    for (const auto& p : clear) EXPECT_EQ(target.getPixel32(p[0], p[1]), 0u) << p[0] << "," << p[1];
    // With radius 20 these would be outside the corner curve.
    const int filled[][2] = {{5, 5}, {34, 34}, {20, 0}, {0, 20}, {20, 20}};
    for (const auto& p : filled)
        EXPECT_EQ(target.getPixel32(p[0], p[1]), 0xFF0694B6u) << p[0] << "," << p[1];
}

TEST_F(Draw, AnAlphaZeroFillLeavesNoMark) {
    BitmapData target(2, 2, true, 0x80123456);
    // Compared with the value read back rather than the constructor colour, so only the draw's
    // effect is tested.
    uint32_t before = target.getPixel32(1, 1);
    target.draw(*scene::group(scene::rect(0, 0, 2, 2, 0xFFFFFF, 0)));
    EXPECT_EQ(target.getPixel32(1, 1), before);
}

// A negative scaleX at x = width * |scaleX| puts the source's right edge at target 0. Source pixel
// 0 (red) therefore lands last, and at scale -2 it covers targets 4 and 5.
TEST_F(Draw, MirroredBitmapsShowTheirPixelsReversed) {
    struct Case {
        double scaleX, x;
        bool smoothing;
        std::vector<uint32_t> expected;
    } cases[] = {
        {-1, 3, false, {kBlue, kGreen, kRed}},
        {-1, 3, true, {kBlue, kGreen, kRed}},
        {-2, 6, false, {kBlue, kBlue, kGreen, kGreen, kRed, kRed}},
    };
    for (const Case& c : cases) {
        auto shown =
            scene::bitmap(pixels::bitmap(3, 1, {kRed, kGreen, kBlue}), c.x, 0, c.smoothing);
        shown->setScaleX(c.scaleX);
        BitmapData target(int(c.expected.size()), 1);
        target.draw(*scene::group(shown));
        EXPECT_EQ(row(target, 0), c.expected) << c.scaleX << (c.smoothing ? " smooth" : "");
    }
}

// Unmirrored, pixel 0 is the red object drawn over the shadow. Pixel 1 is the shadow's red pixel
// at 50% black over white, giving 0x80. Pixel 2 is the shadow's transparent pixel, leaving white.
// With scaleX -1 and x 3, local x maps to 3 - x and the order reverses.
TEST_F(Draw, ObjectAndDropShadowTogether) {
    // Red over its own 50% silhouette one pixel to the right; mirrored, the pair turns round.
    struct Case {
        double scaleX, x;
        std::vector<uint32_t> expected;
    } cases[] = {
        {1, 0, {kRed, 0xFF808080, kWhite}},
        {-1, 3, {kWhite, 0xFF808080, kRed}},
    };
    for (const Case& c : cases) {
        auto pixelsShown = pixels::bitmap(2, 1, {kRed, 0});
        auto shadow = scene::bitmap(pixelsShown, 1, 0);
        shadow->setColorTransform(ColorTransform(0, 0, 0, 0.5));
        // The shadow is added first, so the object's own pixels are painted over it.
        auto object = scene::group(shadow, scene::bitmap(pixelsShown));
        object->setScaleX(c.scaleX);
        object->setX(c.x);
        BitmapData target(3, 1);
        target.draw(*scene::group(object));
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(pixels::near(target.getPixel32(x, 0), c.expected[x], 1))
                << "scaleX " << c.scaleX << " pixel " << x;
    }
}

TEST_F(Draw, UnusableTransformsAreSkippedAndLaterObjectsStillDrawn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each of the six odd children would show green somewhere if drawn normally. The expected rows
    // hold only white and the final red rect, so each one draws nothing and none of them stops
    // later siblings from drawing.
    auto root = scene::group();
    auto zeroX = scene::rect(0, 0, 2, 2, 0x00FF00);
    zeroX->setScaleX(0);
    auto nanY = scene::rect(0, nan, 2, 2, 0x00FF00);
    auto infX = scene::rect(inf, 0, 2, 2, 0x00FF00);
    auto tiny = scene::rect(0, 0, 2, 2, 0x00FF00);
    tiny->setScaleX(1e-200);
    tiny->setScaleY(1e-200);
    auto collapsedPanel = scene::group(scene::rect(0, 0, 2, 2, 0x00FF00));
    collapsedPanel->setScaleX(0);
    collapsedPanel->setScaleY(0);
    auto nanBitmap = scene::bitmap(pixels::filled(2, 2, kGreen), 0, nan);
    for (auto& o : {std::shared_ptr<DisplayObject>(zeroX), std::shared_ptr<DisplayObject>(nanY),
                    std::shared_ptr<DisplayObject>(infX), std::shared_ptr<DisplayObject>(tiny),
                    std::shared_ptr<DisplayObject>(collapsedPanel),
                    std::shared_ptr<DisplayObject>(nanBitmap)})
        root->addChild(o);
    root->addChild(scene::rect(1, 1, 1, 1, 0xFF0000));

    BitmapData target(2, 2);
    target.draw(*root);
    EXPECT_EQ(row(target, 0), std::vector<uint32_t>({kWhite, kWhite}));
    EXPECT_EQ(row(target, 1), std::vector<uint32_t>({kWhite, kRed}));

    // A draw matrix that cannot be used draws nothing.
    Matrix collapse(0, 0, 0, 0, 0, 0);
    BitmapData untouched(2, 2);
    untouched.draw(*root, &collapse);
    EXPECT_EQ(untouched.getPixel32(1, 1), kWhite);
}

TEST_F(Draw, ExtremeFillsDrawWhatCanShow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto odd = scene::rect(0, 0, 0, 0, 0);
    Graphics& g = odd->graphics();
    g.clear();
    g.beginFill(0x0000FF);
    // It spans y from -1e12 to 1, so only row 0 of the target is filled.
    g.drawRect(-1e12, -1e12, 2e12, 1e12 + 1);  // covers the top row and far beyond
    g.drawRect(nan, 0, 2, 2);
    g.drawRect(0, 0, nan, 2);
    g.drawRoundRect(0, 1, 1, 1, nan, nan);  // no usable corners: a plain rectangle
    g.endFill();
    BitmapData target(2, 2);
    // The red rect is the later sibling, so it paints over the blue plain rectangle at pixel (1,
    // 1).
    target.draw(*scene::group(odd, scene::rect(1, 1, 1, 1, 0xFF0000)));
    EXPECT_EQ(row(target, 0), std::vector<uint32_t>({kBlue, kBlue}));
    EXPECT_EQ(row(target, 1), std::vector<uint32_t>({kBlue, kRed}));
}

TEST_F(Draw, DisposedPixelsDrawNothing) {
    auto gone = pixels::filled(2, 1, kGreen);
    auto root = scene::group(scene::bitmap(gone), scene::bitmap(pixels::filled(1, 1, kRed), 1, 0));
    // Disposing after the tree is built shows that draw checks the pixels at draw time. Its
    // sibling at x 1 still paints.
    gone->dispose();
    BitmapData target(2, 1);
    target.draw(*root);
    EXPECT_EQ(row(target, 0), std::vector<uint32_t>({kWhite, kRed}));
}

// Only the source's own x, y, scale, alpha, colour transform and visibility are dropped; children
// keep theirs. The red rect sits at 0, and the child at x 2 with scale 2 covers pixels 2..3.
TEST_F(Draw, IgnoresTheSourcesOwnTransformButHonoursItsChildren) {
    auto scaled = scene::group(scene::rect(0, 0, 1, 1, 0x0000FF));
    scaled->setX(2);
    scaled->setScaleX(2);
    auto source = scene::group(scene::rect(0, 0, 1, 1, 0xFF0000), scaled);
    source->setX(50);
    source->setY(50);
    source->setScaleX(3);
    source->setAlpha(0.1);
    source->setColorTransform(ColorTransform(0, 0, 0, 1));
    source->setVisible(false);

    BitmapData target(4, 1);
    target.draw(*source);
    EXPECT_EQ(row(target, 0), std::vector<uint32_t>({kRed, kWhite, kBlue, kBlue}));

    Matrix shift;
    shift.translate(1, 0);
    BitmapData shifted(4, 1);
    shifted.draw(*source, &shift);
    // The matrix moves everything by 1. Red moves to pixel 1, and blue to 3..4, of which only 3
    // fits the 4-pixel target.
    EXPECT_EQ(row(shifted, 0), std::vector<uint32_t>({kWhite, kRed, kWhite, kBlue}));
}

TEST_F(Draw, InvisibleChildrenAreSkipped) {
    auto hidden = scene::rect(0, 0, 1, 1, 0xFF0000);
    hidden->setVisible(false);
    // A hidden group hides its visible child too.
    auto hiddenGroup = scene::group(scene::rect(1, 0, 1, 1, 0xFF0000));
    hiddenGroup->setVisible(false);
    BitmapData target(3, 1);
    target.draw(*scene::group(hidden, hiddenGroup, scene::rect(2, 0, 1, 1, 0x0000FF)));
    EXPECT_EQ(row(target, 0), std::vector<uint32_t>({kWhite, kWhite, kBlue}));
}

TEST_F(Draw, ComposesOverTheExistingPixelsAndMarksThemChanged) {
    BitmapData target(1, 1, true, kBlue);
    uint64_t before = target.version();
    // Half red over blue gives red 0x80 and blue 0x7F. Version must change so anything tracking it
    // sees new pixels.
    target.draw(*scene::group(scene::rect(0, 0, 1, 1, 0xFF0000, 0.5)));
    EXPECT_TRUE(pixels::near(target.getPixel32(0, 0), 0xFF80007F, 1));
    EXPECT_NE(target.version(), before);
}

TEST_F(Draw, ABitmapCanBeDrawnIntoItself) {
    auto data = pixels::bitmap(3, 1, {kRed, kGreen, kBlue});
    Matrix shift;
    shift.translate(1, 0);
    // The result matches the pixels from before the draw. Target 1 gets old pixel 0, target 2 gets
    // old pixel 1, and pixel 0 keeps red because nothing covers it.
    data->draw(*scene::bitmap(data), &shift);
    EXPECT_EQ(row(*data, 0), std::vector<uint32_t>({kRed, kRed, kGreen}));
}

TEST_F(Draw, IntoPixelsThatAreGoneDoesNothing) {
    // A 0-by-0 bitmap has no pixels. Drawing into it must neither throw nor give it pixels.
    BitmapData none(0, 0);
    none.draw(*scene::group(scene::rect(0, 0, 1, 1, 0xFF0000)));
    EXPECT_FALSE(none.hasPixels());
}

TEST_F(Draw, ObjectAndDropShadowTogetherLookAsIfPaintedApart) {
    // Painted as one picture only when adjacent; a speck between them keeps them apart. With
    // smoothing, the two ways differ only slightly where edges blend.
    auto image = pixels::bitmap(4, 3,
                                {0, 0xFFFF8000, 0xFFFF8000, 0, 0xFFFF8000, 0xFF000000, 0xFFFF8000,
                                 0x80FF8000, 0, 0xFFFF8000, 0xFFFF8000, 0});
    // When apart is true, a speck with alpha 1/255 goes between shadow and object, so they are not
    // adjacent.
    auto build = [&](bool apart) {
        auto shadow = scene::bitmap(image, 2, 2, true);
        shadow->setColorTransform(ColorTransform(0, 0, 0, 0.4));
        auto object = scene::group(shadow);
        if (apart) object->addChild(scene::bitmap(pixels::filled(1, 1, 0x01000000), 0, 0));
        object->addChild(scene::bitmap(image, 0, 0, true));
        object->setScaleX(-2.5);
        object->setScaleY(2.5);
        object->setX(12.3);
        object->setY(0.6);
        return scene::group(object);
    };
    BitmapData together(16, 12), apart(16, 12);
    together.draw(*build(false));
    apart.draw(*build(true));
    int worst = 0, differing = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            int most = 0;
            // Shifts 0, 8, 16 and 24 pick out each byte of the 32-bit colour, so every channel,
            // alpha included, is compared.
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most, std::abs(int(together.getPixel32(x, y) >> shift & 0xFF) -
                                               int(apart.getPixel32(x, y) >> shift & 0xFF)));
            worst = std::max(worst, most);
            // Only differences above 2 count. The limit of 24 is out of 16 * 12 = 192 pixels.
            differing += most > 2;
        }
    EXPECT_LE(worst, 32);
    EXPECT_LE(differing, 24) << "of 192 pixels, most of them on edges";
}

// Drawn band by band within clip rectangles, a picture comes out pixel for pixel as drawn
// whole, scaled and smoothed pixels, parts of pixels and rounded corners included, and each
// band's draw leaves every row outside it as it was.
TEST_F(Draw, ClippedDrawsInBandsMakeTheWholePicture) {
    auto checks = std::make_shared<BitmapData>(8, 8, true, 0);
    for (int i = 0; i < 64; ++i)
        pixels::set(*checks, i % 8, i / 8, i % 3 ? kRed : (i % 2 ? kBlue : 0x80008000));
    auto turned = scene::bitmap(checks, 0, 0, true);
    turned->setScaleX(3.3);
    turned->setScaleY(2.7);
    turned->setX(11.4);
    turned->setY(2.6);
    auto round = kit::make<Shape>();
    round->graphics().beginFill(0x2060A0, 0.7);
    round->graphics().drawRoundRect(3.5, 5.25, 25, 19, 9, 7);
    round->graphics().endFill();
    auto tree = scene::group(scene::rect(0, 0, 40, 30, 0x10A040), turned, round);
    // Scaled again, mirrored, and moved by parts of a pixel.
    const Matrix shift(-1.13, 0, 0, 0.91, 38.5, 1.25);

    // The default background is white, which each band reproduces with fillRect before drawing.
    BitmapData whole(37, 31);
    whole.draw(*tree, &shift);
    constexpr uint32_t kUntouched = 0xFF123456;
    BitmapData banded(37, 31, true, kUntouched);
    // Bands start at rows 0, 8, 16 and 24, and the last one runs past the 31 rows of the bitmap.
    for (int top = 0; top < 31; top += 8) {
        const Rectangle band(0, top, 37, 8);
        banded.fillRect(band, kWhite);
        banded.draw(*tree, &shift, &band);
        for (int y = 0; y < 31; ++y) {
            // Rows before top + 8 were drawn by this band or earlier ones and must still match the
            // whole picture. Later rows must still read kUntouched.
            const bool drawn = y < top + 8;
            for (int x = 0; x < 37; ++x) {
                const uint32_t expected = drawn ? whole.getPixel32(x, y) : kUntouched;
                ASSERT_EQ(banded.getPixel32(x, y), expected) << x << "," << y << " band " << top;
            }
        }
    }
}

TEST_F(Draw, FillRectSetsWholePixelsWithinTheBitmap) {
    BitmapData clear(4, 3, true, 0);
    // Edges go to whole pixels. x from -2.2 to 1.9 gives pixels 0..1, and y from 0.6 to 9.6 gives
    // rows 1 and 2 once clipped to height 3, so partly covered row 0 stays clear.
    clear.fillRect(Rectangle(-2.2, 0.6, 4.1, 9), 0x80FF0000);  // pixels 0..1, rows 1..2
    EXPECT_EQ(row(clear, 0), std::vector<uint32_t>(4, 0));
    for (int y : {1, 2}) {
        EXPECT_TRUE(pixels::near(clear.getPixel32(0, y), 0x80FF0000, 1));
        EXPECT_TRUE(pixels::near(clear.getPixel32(1, y), 0x80FF0000, 1));
        EXPECT_EQ(clear.getPixel32(2, y), 0u);
    }
    BitmapData opaque(2, 2, false, kBlue);
    // The fill colour has alpha 0, but the bitmap has no transparency. Its alpha is dropped and
    // the pixel becomes opaque red.
    opaque.fillRect(Rectangle(0, 0, 1, 1), 0x00FF0000);
    EXPECT_EQ(opaque.getPixel32(0, 0), kRed) << "a bitmap without transparency stays opaque";
    EXPECT_EQ(opaque.getPixel32(1, 1), kBlue);
}
