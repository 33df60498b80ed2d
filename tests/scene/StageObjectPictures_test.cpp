// What a placed object draws: its shadow, its turned picture and its size in perspective.

#include <cmath>
#include <cstdlib>
#include <memory>

#include "SceneFixtures.h"
#include "kit/display/Sprite.h"
#include "kit/stage/Lib.h"
#include "scene/StageObject.h"
#include "support/BitmapPixels.h"

namespace {

using scenetest::alphaOf;
using scenetest::catalogEntry;
using scenetest::render;
using scenetest::SceneTest;
using scenetest::stillEntry;
using wavelorn::StageObject;

// Renders a StageObject's layer and reads pixels back to check four things: the shadow's colour,
// alpha and offset in the held and placed poses, the mirroring a double touch gives, and the
// picture's size under the perspective factor. Each test builds its object through heldAt100 or a
// catalog entry. It hides whichever part it does not measure, either the shadow or the animated
// picture, and renders the whole layer. It then compares pixels at screen positions worked out
// from the object's position.
constexpr const char* kImage = "assets/images/object_rock.png";
constexpr uint32_t kRed = 0xFFFF0000;
// Alpha byte 0x80 is 128, so the shadow under this half is 0.2 × 128 ≈ 26 held and 0.4 × 128 ≈ 51
// placed.
constexpr uint32_t kHalfBlue = 0x800000FF;
constexpr uint32_t kGreen = 0xFF00C000;

class PicturesTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        layer = kit::make<kit::Sprite>();
        kit::Lib::current()->addChild(layer);
    }
    // An object held at (100, 100), not centred.
    std::shared_ptr<StageObject> heldAt100(const wavelorn::ObjectConfig& entry) {
        // pickUp without the centring flag moves nothing but sets the held pose, so setX/setY
        // alone place the object's corner.
        auto o = layer->addChildAt(kit::make<StageObject>(entry), 0);
        o->pickUp({0, 0});
        o->setX(100);
        o->setY(100);
        return o;
    }
    std::shared_ptr<kit::Sprite> layer;
};

// Black at `alpha` (0 to 255) within a small tolerance.
::testing::AssertionResult shadowPixel(uint32_t argb, int alpha) {
    // Fails when the alpha is more than 2 from the expected value, which leaves room for rounding
    // such as 25.6 becoming 26. It also fails when any red, green or blue bit is set.
    if (std::abs(static_cast<int>(alphaOf(argb)) - alpha) > 2 || (argb & 0xFFFFFF) != 0) {
        return ::testing::AssertionFailure()
               << pixels::hex(argb) << " is not black at alpha " << alpha;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(PicturesTest, StaticShadowIsABlackSilhouetteAtEachPosesAlphaAndOffset) {
    scenetest::TempAssets assets;
    // Left half opaque red, right half half-transparent blue.
    assets.writePng(kImage, 20, 20, {{0, 0, 10, 20, kRed}, {10, 0, 10, 20, kHalfBlue}});
    auto o = heldAt100(stillEntry(kImage));

    // Held: 8 pixels down and right, at 0.2 of the picture's alpha.
    auto held = render(*layer);
    // The image covers 100 to 119 and the held shadow 108 to 127, so at y 125 only the shadow
    // shows. x 112 is shadow column 4, in the red half, giving 0.2 × 255 = 51. x 125 is column 17,
    // in the blue half.
    EXPECT_TRUE(shadowPixel(held->getPixel32(112, 125), 51));  // under the red half
    EXPECT_TRUE(shadowPixel(held->getPixel32(125, 125), 26));  // under the blue half
    // One pixel past the held shadow's last column, 127.
    EXPECT_EQ(alphaOf(held->getPixel32(128, 128)), 0u);
    // The picture draws above its shadow.
    EXPECT_TRUE(pixels::near(held->getPixel32(105, 105), kRed));

    // Placed: 2 pixels down and right, at 0.4.
    o->putDown({});
    auto placed = render(*layer);
    // The placed shadow covers 102 to 121. (105,121) is its column 3 in the red half, giving 0.4 ×
    // 255 = 102. (121,121) and (121,103) are column 19 in the blue half, past the image's right
    // edge.
    EXPECT_TRUE(shadowPixel(placed->getPixel32(105, 121), 102));
    EXPECT_TRUE(shadowPixel(placed->getPixel32(121, 121), 51));
    EXPECT_TRUE(shadowPixel(placed->getPixel32(121, 103), 51));
    EXPECT_EQ(alphaOf(placed->getPixel32(122, 122)), 0u);
    EXPECT_EQ(alphaOf(placed->getPixel32(112, 125)), 0u) << "no shadow left at the held pose";
    EXPECT_TRUE(pixels::near(placed->getPixel32(105, 105), kRed));
}

TEST_F(PicturesTest, AnimatedShadowIsTheFramesSilhouette) {
    auto o = layer->addChildAt(kit::make<StageObject>(catalogEntry("Crab")), 0);
    o->pickUp({300, 300}, true);
    o->putDown({});
    o->ani->setVisible(false);  // the shadow alone
    const auto& frame = *o->bmp->bitmapData();
    auto picture = render(*layer);

    // The placed shadow sits 2 pixels down and right, so frame pixel (x, y) lands at the object's
    // position plus 2.
    const int left = static_cast<int>(o->x()) + 2, top = static_cast<int>(o->y()) + 2;
    int checked = 0, worst = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const uint32_t shown = picture->getPixel32(left + x, top + y);
            const int expected =
                static_cast<int>(std::lround(0.4 * alphaOf(frame.getPixel32(x, y))));
            worst = std::max(worst, std::abs(static_cast<int>(alphaOf(shown)) - expected));
            // The colour check and the count cover only pixels above alpha 8. The alpha comparison
            // covers every pixel through worst.
            if (alphaOf(shown) > 8) {
                ASSERT_EQ(shown & 0xFFFFFF, 0u) << "at " << x << "," << y;
                ++checked;
            }
        }
    }
    EXPECT_LE(worst, 2);
    // Requiring more than a quarter of the frame keeps a nearly empty render from passing.
    EXPECT_GT(checked, frame.width() * frame.height() / 4) << "the crab covers its frame";
}

TEST_F(PicturesTest, TurningMirrorsTheStaticPicture) {
    scenetest::TempAssets assets;
    assets.writePng(kImage, 20, 10, {{0, 0, 5, 10, kRed}, {5, 0, 15, 10, kGreen}});
    auto o = heldAt100(stillEntry(kImage));
    // With the shadow hidden, the renders compare only the picture.
    o->staticShadowContainer->setVisible(false);
    auto before = render(*layer);
    o->onDoubleTouch();
    auto after = render(*layer);
    // The 20-pixel picture starts at x 100, so column 100 + i after the turn must equal column 119
    // − i before it.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(after->getPixel32(100 + i, 105), before->getPixel32(119 - i, 105)) << i;
    }
    // Before the turn red filled columns 100 to 104, and x 117 mirrors x 102.
    EXPECT_TRUE(pixels::near(after->getPixel32(117, 105), kRed));
}

TEST_F(PicturesTest, TurningMirrorsTheAnimatedPicture) {
    auto o = layer->addChildAt(kit::make<StageObject>(catalogEntry("Crab")), 0);
    o->pickUp({300, 300}, true);
    o->aniShadow->setVisible(false);
    const int left = static_cast<int>(o->x()), width = o->bmp->bitmapData()->width();
    // The sampled row lies 50 pixels below the object's top, where the crab's pixels are compared
    // across its frame width.
    const int row = static_cast<int>(o->y()) + 50;
    auto before = render(*layer);
    o->onDoubleTouch();
    auto after = render(*layer);
    int differs = 0;
    for (int i = 0; i < width; ++i) {
        // A tolerance of 1 per channel is allowed between mirrored pixels.
        ASSERT_TRUE(pixels::near(after->getPixel32(left + i, row),
                                 before->getPixel32(left + width - 1 - i, row), 1))
            << i;
        differs += after->getPixel32(left + i, row) != before->getPixel32(left + i, row);
    }
    EXPECT_GT(differs, 0) << "the crab is not symmetric, so turning shows";
}

TEST_F(PicturesTest, PerspectiveHalvesTheSizeAtTheHorizonAndKeepsItAtTheBottom) {
    scenetest::TempAssets assets;
    assets.writePng(kImage, 198, 98, {{0, 0, 198, 98, kGreen}});
    auto o = heldAt100(stillEntry(kImage));
    o->staticShadowContainer->setVisible(false);
    struct Case {
        double foot, zScale;
    };
    // At foot 496.5 the factor is 0.5 + 0.5 × (496.5 − 225) / (768 − 225) = 0.5 + 0.5 × 0.5 =
    // 0.75.
    for (const Case& c : {Case{225, 0.5}, Case{496.5, 0.75}, Case{768, 1.0}}) {
        SCOPED_TRACE(c.foot);
        // The scale is reset before moving so that height(), read for the foot, is the unscaled
        // height.
        o->container->setScaleX(1);
        o->container->setScaleY(1);
        o->setY(c.foot - o->height());  // the held shadow reaches 8 below the image
        o->setScale();
        ASSERT_DOUBLE_EQ(o->zScale, c.zScale);
        // The scene sizes the pictures by the factor.
        o->container->setScaleX(o->zScale);
        o->container->setScaleY(o->zScale);
        auto box = scenetest::opaqueBox(*render(*layer), 127);
        EXPECT_NEAR(box.width(), 198 * c.zScale, 1);
        EXPECT_NEAR(box.height(), 98 * c.zScale, 1);
        // The scaled picture still starts at x 100, so scaling keeps the object's left edge in
        // place.
        EXPECT_EQ(box.left, 100);
    }
}

}  // namespace
