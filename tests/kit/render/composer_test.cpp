// The frame composer: what it paints and, above all, what it leaves alone.
#include "kit/render/FrameComposer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "SceneHelpers.h"
#include "kit/display/Stage.h"
#include "kit/stage/KitStartup.h"
#include "support/BitmapPixels.h"

using namespace kit;

namespace {

uint32_t pixelAt(const FrameComposer& c, int x, int y) {
    uint32_t p;
    std::memcpy(&p, c.pixels() + y * c.stride() + x * 4, 4);
    return p;
}

void setPixelAt(FrameComposer& c, int x, int y, uint32_t p) {
    std::memcpy(c.pixels() + y * c.stride() + x * 4, &p, 4);
}

// Whether `c` holds exactly what a composer starting from nothing draws for `stage`.
::testing::AssertionResult matchesFreshFrame(const FrameComposer& c, const Stage& stage) {
    FrameComposer fresh;
    fresh.compose(stage);
    if (fresh.width() != c.width() || fresh.height() != c.height())
        return ::testing::AssertionFailure() << "size differs";
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (pixelAt(c, x, y) != pixelAt(fresh, x, y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << pixels::hex(pixelAt(c, x, y))
                       << ", a full repaint gives " << pixels::hex(pixelAt(fresh, x, y));
    return ::testing::AssertionSuccess();
}

IntRect unionOf(const std::vector<IntRect>& rects) {
    IntRect all;
    for (const IntRect& r : rects) all = all.united(r);
    return all;
}

// A small busy scene: an opaque background, overlapping translucent, scaled, mirrored and
// shadowed objects, and a strip of plates.
struct Scene {
    Stage stage{64, 48};
    std::shared_ptr<Bitmap> background;
    std::shared_ptr<Sprite> fish, crab, strip;
    std::shared_ptr<Bitmap> fishImage, fishShadow;
    std::shared_ptr<BitmapData> fishPixels =
        pixels::bitmap(4, 3,
                       {0, 0xFFFF8000, 0xFFFF8000, 0, 0xFFFF8000, 0xFF000000, 0xFFFF8000,
                        0x80FF8000, 0, 0xFFFF8000, 0xFFFF8000, 0});
    std::shared_ptr<BitmapData> crabPixels = pixels::filled(5, 4, 0xC0E02020);
    std::shared_ptr<BitmapData> clearPixels =
        pixels::filled(6, 4, 0);  // put on the stage by a change
    // Mostly clear, with an opaque and a translucent block: put on the stage by a change.
    std::shared_ptr<BitmapData> wreckPixels = pixels::filled(16, 12, 0);
    std::shared_ptr<Bitmap> wreck;

    Scene() {
        auto sea = std::make_shared<BitmapData>(64, 48, false, 0xFF2060A0);
        sea->copyPixels(*pixels::filled(64, 8, 0xFFC0A060), {0, 0, 64, 8}, {0, 40});
        background = scene::bitmap(sea);
        fishShadow = scene::bitmap(fishPixels, 1, 1, true);
        fishShadow->setColorTransform(ColorTransform(0, 0, 0, 0.4));
        fishImage = scene::bitmap(fishPixels, 0, 0, true);
        fish = scene::group(fishShadow, fishImage);
        fish->setX(10.5);
        fish->setY(8.25);
        fish->setScaleX(-2.5);
        fish->setScaleY(2.5);
        crab = scene::group(scene::bitmap(crabPixels));
        crab->setX(14);
        crab->setY(12);
        crab->setScaleX(2);
        crab->setScaleY(2);
        strip = scene::group(scene::rect(0, 0, 64, 10, 0xFFFFFF, 0.65));
        strip->setY(38);
        auto plate = scene::rect(0, 0, 0, 0, 0);
        plate->graphics().clear();
        plate->graphics().beginFill(0xFFFFFF, 0.35);
        plate->graphics().drawRoundRect(2, 1, 12, 8, 6, 6);
        plate->graphics().endFill();
        strip->addChild(plate);
        stage.addChild(background);
        stage.addChild(fish);
        stage.addChild(crab);
        stage.addChild(strip);
        wreckPixels->copyPixels(*pixels::filled(8, 6, 0xFF806040), {0, 0, 8, 6}, {0, 0});
        wreckPixels->copyPixels(*pixels::filled(6, 4, 0x80208040), {0, 0, 6, 4}, {9, 7});
        wreck = scene::bitmap(wreckPixels, 4.5, 3.25, true);
        wreck->setScaleX(3.5);
        wreck->setScaleY(3.5);
    }
};

}  // namespace

TEST(FrameComposer, ClearsToTheStageColour) {
    Stage stage(4, 3);
    FrameComposer composer;
    auto damage = composer.compose(stage);
    EXPECT_EQ(composer.width(), 4);
    EXPECT_EQ(composer.height(), 3);
    EXPECT_EQ(damage, std::vector<IntRect>({{0, 0, 4, 3}}));
    EXPECT_EQ(pixelAt(composer, 3, 2), 0xFFFFFFFFu);

    stage.setColor(0x102030);
    EXPECT_EQ(composer.compose(stage), std::vector<IntRect>({{0, 0, 4, 3}}));
    EXPECT_EQ(pixelAt(composer, 0, 0), 0xFF102030u);
}

TEST(FrameComposer, AnUnchangedFrameIsNotComposed) {
    Scene s;
    FrameComposer composer;
    composer.compose(s.stage);
    setPixelAt(composer, 12, 12, 0xFF123456);  // any repaint would overwrite it
    EXPECT_TRUE(composer.compose(s.stage).empty());
    EXPECT_TRUE(composer.compose(s.stage).empty());
    EXPECT_EQ(pixelAt(composer, 12, 12), 0xFF123456u);
}

TEST(FrameComposer, OneMovedObjectRepaintsOnlyItsOldAndNewPlace) {
    Scene s;
    FrameComposer composer;
    composer.compose(s.stage);
    setPixelAt(composer, 60, 2, 0xFF123456);  // far from the crab
    IntRect before{14, 12, 10, 8};            // 5x4 pixels at scale 2
    s.crab->setX(20.5);
    IntRect after{20, 12, 11, 8};
    auto damage = composer.compose(s.stage);
    ASSERT_FALSE(damage.empty());
    IntRect allowed = before.united(after);
    allowed = {allowed.x - 2, allowed.y - 2, allowed.width + 4, allowed.height + 4};
    EXPECT_TRUE(allowed.contains(unionOf(damage)));
    EXPECT_TRUE(unionOf(damage).contains(before.united(after)));
    EXPECT_EQ(pixelAt(composer, 60, 2), 0xFF123456u);
    setPixelAt(composer, 60, 2, 0xFF2060A0);
    EXPECT_TRUE(matchesFreshFrame(composer, s.stage));
}

namespace {

struct Change {
    const char* what;
    std::function<void(Scene&)> apply;
};

const std::vector<Change>& everyKindOfChange() {
    static const std::vector<Change> changes = {
        {"move", [](Scene& s) { s.fish->setX(30.75); }},
        {"fade", [](Scene& s) { s.crab->setAlpha(0.3); }},
        {"hide", [](Scene& s) { s.strip->setVisible(false); }},
        {"show", [](Scene& s) { s.strip->setVisible(true); }},
        {"lift to the top", [](Scene& s) { s.stage.addChild(s.fish); }},
        {"put at the bottom", [](Scene& s) { s.stage.addChildAt(s.crab, 0); }},
        {"back above the sea", [](Scene& s) { s.stage.addChild(s.crab); }},
        {"swap pixels", [](Scene& s) { s.fishImage->setBitmapData(s.crabPixels); }},
        {"swap back", [](Scene& s) { s.fishImage->setBitmapData(s.fishPixels); }},
        {"shadow colour",
         [](Scene& s) { s.fishShadow->setColorTransform(ColorTransform(0, 0, 0, 0.2)); }},
        {"tint",
         [](Scene& s) { s.crab->setColorTransform(ColorTransform(1, 0, 0, 1, 0, 0, 200)); }},
        {"pixels change in place",
         [](Scene& s) {
             s.crabPixels->copyPixels(*pixels::filled(2, 2, 0xFF00FF00), {0, 0, 2, 2}, {1, 1});
         }},
        {"redraw graphics",
         [](Scene& s) {
             auto& g = static_cast<Shape&>(*s.strip->getChildAt(0)).graphics();
             g.clear();
             g.beginFill(0x000000, 0.5);
             g.drawRect(0, 2, 64, 8);
             g.endFill();
         }},
        {"pixels shown twice change in place",
         [](Scene& s) {
             s.fishPixels->copyPixels(*pixels::filled(1, 2, 0xFF0000FF), {0, 0, 1, 2}, {2, 0});
         }},
        // A picture that leaves no mark yet, then is painted in where it lies.
        {"a clear picture put in place",
         [](Scene& s) { s.stage.addChildAt(scene::bitmap(s.clearPixels, 40, 20), 3); }},
        {"the clear picture painted in",
         [](Scene& s) {
             s.clearPixels->copyPixels(*pixels::filled(3, 2, 0xFF00FF00), {0, 0, 3, 2}, {2, 1});
         }},
        {"a far object between a shadow and its picture",
         [](Scene& s) { s.fish->addChildAt(scene::rect(9, 9, 1, 1, 0xFF00FF), 1); }},
        {"something small moves over the fish",
         [](Scene& s) {
             // Over the fish's lower left, where its shadow's edges show.
             auto dot = scene::rect(s.fish->x() - 10.5, s.fish->y() + 3, 2, 2, 0x00FFFF, 0.5);
             s.stage.addChild(dot);
             dot->setX(dot->x() + 1.5);
         }},
        {"smoothing off", [](Scene& s) { s.fishImage->setSmoothing(false); }},
        {"stretch", [](Scene& s) { s.crab->setScaleY(1.25); }},
        {"resize by width", [](Scene& s) { s.crab->setWidth(17.5); }},
        {"shadow above its picture", [](Scene& s) { s.fish->addChild(s.fishShadow); }},
        {"shadow back beneath", [](Scene& s) { s.fish->addChildAt(s.fishShadow, 0); }},
        {"into another group", [](Scene& s) { s.fish->addChild(s.crab); }},
        {"back onto the stage", [](Scene& s) { s.stage.addChildAt(s.crab, 2); }},
        {"move a group and add to it",
         [](Scene& s) {
             s.crab->setX(30.5);
             s.crab->addChild(scene::rect(1, 1, 2, 2, 0x0000FF));
         }},
        {"change a hidden group",
         [](Scene& s) {
             s.strip->setVisible(false);
             s.strip->setY(30);
             s.strip->getChildAt(1)->setAlpha(1);
         }},
        {"show it again", [](Scene& s) { s.strip->setVisible(true); }},
        {"change what is off the stage and put it back",
         [](Scene& s) {
             s.stage.removeChild(s.crab);
             s.crab->setY(20);
             s.crabPixels->copyPixels(*pixels::filled(1, 1, 0xFF000000), {0, 0, 1, 1}, {0, 0});
             s.stage.addChildAt(s.crab, 2);
         }},
        {"collapse", [](Scene& s) { s.crab->setScaleX(0); }},
        {"unfold", [](Scene& s) { s.crab->setScaleX(-1.5); }},
        {"lose position", [](Scene& s) { s.fish->setY(std::numeric_limits<double>::quiet_NaN()); }},
        {"regain position", [](Scene& s) { s.fish->setY(20); }},
        {"a large, mostly clear picture put beneath the fish",
         [](Scene& s) { s.stage.addChildAt(s.wreck, 1); }},
        {"something moves from over its opaque part to over its clear and translucent ones",
         [](Scene& s) {
             s.crab->setX(44);
             s.crab->setY(26);
         }},
        {"its clear part painted in",
         [](Scene& s) {
             s.wreckPixels->copyPixels(*pixels::filled(4, 3, 0xFF00FF00), {0, 0, 4, 3}, {10, 1});
         }},
        {"remove", [](Scene& s) { s.stage.removeChild(s.crab); }},
        {"add new",
         [](Scene& s) { s.stage.addChildAt(scene::rect(40, 5, 9, 9, 0x00FF00, 0.5), 1); }},
        {"dispose shown pixels", [](Scene& s) { s.fishPixels->dispose(); }},
        {"stage colour",
         [](Scene& s) {
             s.stage.setColor(0x000000);
             s.background->setVisible(false);
         }},
        {"nothing", [](Scene&) {}},
    };
    return changes;
}

// A scaled, shadowed drop in `s`, which `frame` moves by fractions of a pixel and composes.
struct Drop {
    std::shared_ptr<Sprite> sprite;
    double t = 0;
    double top = 0;  // of its parent, on the stage

    explicit Drop(Scene& s) {
        auto shadow = scene::bitmap(s.fishPixels, 1, 1, true);
        shadow->setColorTransform(ColorTransform(0, 0, 0, 0.4));
        sprite = scene::group(shadow, scene::bitmap(s.fishPixels, 0, 0, true));
        sprite->setScaleX(1.75);
        sprite->setScaleY(1.5);
    }
    void frame(FrameComposer& composer, const Stage& stage) {
        t += 0.37;
        sprite->setX(20 + 14 * std::sin(t));
        sprite->setY(14 + 9 * std::cos(t * 0.8) - top / 2);
        composer.compose(stage);
    }
};

}  // namespace

TEST(FrameComposer, RepaintsMatchAFullFrameAfterEveryKindOfChange) {
    Scene s;
    FrameComposer composer;
    composer.compose(s.stage);
    for (const Change& change : everyKindOfChange()) {
        change.apply(s);
        composer.compose(s.stage);
        EXPECT_TRUE(matchesFreshFrame(composer, s.stage)) << "after: " << change.what;
    }
}

// While an object keeps moving, what lies beneath it is kept apart and only brought up to date
// where it changes: every change, beneath, above or to the moving object's own ancestors, must
// still show as a full frame shows it.
TEST(FrameComposer, RepaintsMatchAFullFrameWhileSomethingKeepsMoving) {
    struct Placement {
        const char* where;
        std::function<void(Scene&, std::shared_ptr<Sprite>)> put;
        double top;  // of the parent, on the stage
    } placements[] = {
        {"on top", [](Scene& s, std::shared_ptr<Sprite> o) { s.stage.addChild(o); }, 0},
        {"between the fish and the crab",
         [](Scene& s, std::shared_ptr<Sprite> o) { s.stage.addChildAt(o, 2); }, 0},
        {"in the strip", [](Scene& s, std::shared_ptr<Sprite> o) { s.strip->addChildAt(o, 1); },
         38},
    };
    for (const Placement& placement : placements) {
        Scene s;
        Drop drop(s);
        drop.top = placement.top;
        placement.put(s, drop.sprite);
        FrameComposer composer;
        auto frame = [&] { drop.frame(composer, s.stage); };
        for (int i = 0; i < 4; ++i) frame();
        EXPECT_EQ(composer.plateBoundary(), drop.sprite.get()) << placement.where;
        for (const Change& change : everyKindOfChange()) {
            change.apply(s);
            frame();
            EXPECT_TRUE(matchesFreshFrame(composer, s.stage))
                << placement.where << ", after: " << change.what;
        }
    }
}

TEST(FrameComposer, RepaintsMatchAFullFrameWhenTheMovingObjectChangesItsPlace) {
    const std::pair<const char*, std::function<void(Scene&, std::shared_ptr<Sprite>)>> reorders[] =
        {
            {"beneath the crab and the strip",
             [](Scene& s, std::shared_ptr<Sprite> o) { s.stage.addChildAt(o, 2); }},
            {"to the bottom",
             [](Scene& s, std::shared_ptr<Sprite> o) { s.stage.addChildAt(o, 0); }},
            {"into the fish", [](Scene& s, std::shared_ptr<Sprite> o) { s.fish->addChild(o); }},
            {"something beneath it to the top",
             [](Scene& s, std::shared_ptr<Sprite>) { s.stage.addChild(s.crab); }},
            {"something beneath it removed",
             [](Scene& s, std::shared_ptr<Sprite>) { s.stage.removeChild(s.crab); }},
            {"something new beneath it",
             [](Scene& s, std::shared_ptr<Sprite>) {
                 s.stage.addChildAt(scene::rect(20, 10, 30, 20, 0x00FF00, 0.5), 1);
             }},
        };
    for (const auto& [what, reorder] : reorders) {
        Scene s;
        Drop drop(s);
        s.stage.addChild(drop.sprite);
        FrameComposer composer;
        for (int i = 0; i < 40; ++i) {
            if (i == 20) reorder(s, drop.sprite);
            drop.frame(composer, s.stage);
            ASSERT_TRUE(matchesFreshFrame(composer, s.stage)) << what << ", frame " << i;
        }
    }
}

// A scaled picture moved by whole pixels is kept and moved along; by a fraction, it is made
// anew. Either way it shows what a new picture at its place shows, at the stage's edges too.
TEST(FrameComposer, PicturesMovedByWholePixelsShowAsNewOnes) {
    Scene s;
    Drop drop(s);
    drop.sprite->setX(10.37);
    drop.sprite->setY(12.61);
    s.stage.addChild(drop.sprite);
    auto tinted = scene::bitmap(s.crabPixels, 30.5, 20.25, true);
    tinted->setColorTransform(ColorTransform(0.5, 1, 1, 0.8, 0, 60, 0));
    tinted->setScaleX(-1.3);
    s.stage.addChild(tinted);
    FrameComposer composer;
    composer.compose(s.stage);
    const struct {
        double dx, dy;
    } steps[] = {{3, 0}, {-2, 1}, {0, -4}, {-9, 0}, {-7, -11}, {0.5, 0}, {40, 20}, {-1, 30}};
    for (const auto& step : steps)
        for (const auto& object : {std::static_pointer_cast<DisplayObject>(drop.sprite),
                                   std::static_pointer_cast<DisplayObject>(tinted)}) {
            object->setX(object->x() + step.dx);
            object->setY(object->y() + step.dy);
            composer.compose(s.stage);
            ASSERT_TRUE(matchesFreshFrame(composer, s.stage))
                << "moved by " << step.dx << "," << step.dy << " to " << object->x() << ","
                << object->y();
        }
}

// A kept picture is copied only where it shows; pixels drawn into it later, where it was clear
// when it was kept, must show all the same.
TEST(FrameComposer, PixelsDrawnIntoTheClearPartOfAKeptPictureShow) {
    Scene s;
    s.stage.addChild(s.wreck);
    FrameComposer composer;
    composer.compose(s.stage);
    const uint32_t sea = pixelAt(composer, 50, 10);
    EXPECT_EQ(sea, 0xFF2060A0u);                        // the wreck's clear top right
    EXPECT_EQ(pixelAt(composer, 10, 10), 0xFF806040u);  // its opaque block
    s.crab->setX(40);                                   // repainted over the wreck's clear part
    composer.compose(s.stage);
    ASSERT_TRUE(matchesFreshFrame(composer, s.stage));

    s.wreckPixels->copyPixels(*pixels::filled(4, 3, 0xFF00FF00), {0, 0, 4, 3}, {12, 1});
    composer.compose(s.stage);
    EXPECT_EQ(pixelAt(composer, 50, 10), 0xFF00FF00u);
    EXPECT_TRUE(matchesFreshFrame(composer, s.stage));
    // And again, where the first one did not reach: the picture is no longer clear there either.
    s.wreckPixels->copyPixels(*pixels::filled(2, 2, 0xFFFF0000), {0, 0, 2, 2}, {1, 9});
    s.crab->setX(14);
    composer.compose(s.stage);
    EXPECT_EQ(pixelAt(composer, 11, 38), 0xFFFF0000u);
    EXPECT_TRUE(matchesFreshFrame(composer, s.stage));
}

TEST(FrameComposer, AnimationsBeneathAMovingObjectShowWithoutMovingThePlate) {
    Scene s;
    auto drop = scene::group(scene::bitmap(s.fishPixels, 0, 0, true));
    drop->setScaleX(2.25);
    drop->setScaleY(2.25);
    s.stage.addChild(drop);
    std::shared_ptr<BitmapData> looks[] = {s.crabPixels, s.fishPixels,
                                           pixels::filled(3, 3, 0x80FFFFFF)};
    auto playing = std::static_pointer_cast<Bitmap>(s.crab->getChildAt(0));
    FrameComposer composer;
    for (int i = 0; i < 24; ++i) {
        drop->setX(10 + 1.3 * i);
        drop->setY(8 + 0.7 * i);
        // A new picture at a new offset, as a sprite sheet plays, and pixels drawn in place.
        playing->setBitmapData(looks[i % 3]);
        playing->setX(i % 2);
        if (i % 5 == 0) {
            s.fishPixels->copyPixels(*pixels::filled(1, 1, 0xFF00FF00 + i), {0, 0, 1, 1}, {1, 1});
        }
        composer.compose(s.stage);
        ASSERT_TRUE(matchesFreshFrame(composer, s.stage)) << "frame " << i;
        if (i >= 3) {
            EXPECT_EQ(composer.plateBoundary(), drop.get()) << "frame " << i;
        }
    }
}

TEST(FrameComposer, KeepsAPlateBeneathTheLowestObjectThatKeepsMoving) {
    Scene s;
    FrameComposer composer;
    composer.compose(s.stage);
    // A nudge there and back is no reason to keep anything.
    s.crab->setX(15);
    composer.compose(s.stage);
    s.crab->setX(14);
    composer.compose(s.stage);
    EXPECT_EQ(composer.plateBoundary(), nullptr);
    // Two objects moving together: beneath the lower one.
    for (int i = 1; i <= 3; ++i) {
        s.crab->setX(14 + i);
        s.fish->setY(8 + i);
        composer.compose(s.stage);
    }
    EXPECT_EQ(composer.plateBoundary(), s.fish.get());
    // Once only the crab goes on, the plate follows it up.
    for (int i = 1; i <= 6; ++i) {
        s.crab->setY(12 + i);
        composer.compose(s.stage);
    }
    EXPECT_EQ(composer.plateBoundary(), s.crab.get());
    // The object beneath which the plate lies leaves: nothing is kept.
    s.stage.removeChild(s.crab);
    composer.compose(s.stage);
    EXPECT_EQ(composer.plateBoundary(), nullptr);
    EXPECT_TRUE(matchesFreshFrame(composer, s.stage));
}

// The composer keeps pictures of what it painted and paints a drop shadow and its picture as
// one; what it shows must still be what painting each object in place gives. Where a shadow
// shows through a translucent picture, the pair painted as one is rounded differently: a few
// levels at most.
TEST(FrameComposer, ShowsWhatPaintingEachObjectInPlaceGives) {
    kit::startKit();  // connects BitmapData::draw, which paints each object in place
    Scene s;
    // A drop shadow a few screen pixels off its scaled picture, which no whole bitmap pixel
    // shift matches; a tinted, a translucent and an unsmoothed scaled bitmap.
    auto offsetShadow = scene::bitmap(s.fishPixels, 41.5, 5.3, true);
    offsetShadow->setColorTransform(ColorTransform(0, 0, 0, 0.5));
    auto offsetPicture = scene::bitmap(s.fishPixels, 40, 4, true);
    for (auto& part : {offsetShadow, offsetPicture}) {
        part->setScaleX(3.3);
        part->setScaleY(3.3);
    }
    s.stage.addChild(scene::group(offsetShadow, offsetPicture));
    auto tinted = scene::bitmap(s.crabPixels, 44, 20, true);
    tinted->setColorTransform(ColorTransform(0.5, 1, 1, 1, 0, 60, 0));
    tinted->setScaleX(1.7);
    auto faded = scene::bitmap(s.fishPixels, 30, 24);
    faded->setAlpha(0.6);
    faded->setScaleY(2);
    s.stage.addChild(tinted);
    s.stage.addChild(faded);

    FrameComposer composer;
    composer.compose(s.stage);
    s.crab->setX(15.5);  // repainted from kept pictures around it
    composer.compose(s.stage);

    BitmapData painted(s.stage.stageWidth(), s.stage.stageHeight(), false, 0xFFFFFFFF);
    painted.draw(s.stage);
    for (int y = 0; y < composer.height(); ++y)
        for (int x = 0; x < composer.width(); ++x)
            ASSERT_TRUE(pixels::near(pixelAt(composer, x, y), painted.getPixel32(x, y), 3))
                << "pixel " << x << "," << y;
}

// A placed object as the scene builds one: its shadow and its picture each in sprites of their
// own, which the composer paints together while each holder holds nothing else.
TEST(FrameComposer, AShadowAndItsPictureInHoldersOfTheirOwnShowAsAFullFrameAndAsPaintedInPlace) {
    kit::startKit();  // connects BitmapData::draw, which paints each object in place
    Scene s;
    auto shadow = scene::bitmap(s.fishPixels, 0, 0, true);
    shadow->setColorTransform(ColorTransform(0, 0, 0, 0.4));
    auto shadowHolder = scene::group(shadow);
    shadowHolder->setX(2);
    shadowHolder->setY(2);
    auto picture = scene::bitmap(s.fishPixels, 0, 0, true);
    auto pictureHolder = scene::group(scene::group(picture));
    auto object = scene::group(shadowHolder, pictureHolder);
    object->setX(30.3);
    object->setY(6.6);
    object->setScaleX(2.2);
    object->setScaleY(2.2);
    s.stage.addChildAt(object, 2);
    auto extra = scene::rect(0, 0, 1, 1, 0x00FF00);
    const Change changes[] = {
        {"move", [&](Scene&) { object->setX(28.9); }},
        {"grow", [&](Scene&) { object->setScaleY(2.6); }},
        {"mirror", [&](Scene&) { object->setScaleX(-2.2); }},
        {"the shadow's holder moves", [&](Scene&) { shadowHolder->setX(3); }},
        {"the picture moves within its holders", [&](Scene&) { picture->setX(0.5); }},
        {"back", [&](Scene&) { picture->setX(0); }},
        {"the picture's holder holds more", [&](Scene&) { pictureHolder->addChild(extra); }},
        {"and less again", [&](Scene&) { pictureHolder->removeChild(extra); }},
        {"the shadow fades", [&](Scene&) { shadowHolder->setAlpha(0.5); }},
        {"the shadow hides", [&](Scene&) { shadow->setVisible(false); }},
        {"and shows", [&](Scene&) { shadow->setVisible(true); }},
        {"another look", [&](Scene& sc) { picture->setBitmapData(sc.crabPixels); }},
        {"the same look", [&](Scene& sc) { picture->setBitmapData(sc.fishPixels); }},
        {"the shadow's pixels change in place",
         [&](Scene& sc) {
             sc.fishPixels->copyPixels(*pixels::filled(1, 1, 0xFF0000FF), {0, 0, 1, 1}, {1, 1});
         }},
        {"the holders swap", [&](Scene&) { object->addChildAt(pictureHolder, 0); }},
    };
    FrameComposer composer;
    composer.compose(s.stage);
    {
        // The same two bitmaps as siblings, which are painted together: the same pixels.
        Scene siblings;
        auto pairedShadow = scene::bitmap(siblings.fishPixels, 2, 2, true);
        pairedShadow->setColorTransform(ColorTransform(0, 0, 0, 0.4));
        auto pair = scene::group(pairedShadow, scene::bitmap(siblings.fishPixels, 0, 0, true));
        pair->setX(30.3);
        pair->setY(6.6);
        pair->setScaleX(2.2);
        pair->setScaleY(2.2);
        siblings.stage.addChildAt(pair, 2);
        EXPECT_TRUE(matchesFreshFrame(composer, siblings.stage));
    }
    for (const Change& change : changes) {
        change.apply(s);
        composer.compose(s.stage);
        ASSERT_TRUE(matchesFreshFrame(composer, s.stage)) << "after: " << change.what;
        BitmapData painted(s.stage.stageWidth(), s.stage.stageHeight(), false, 0xFFFFFFFF);
        painted.draw(s.stage);
        for (int y = 0; y < composer.height(); ++y)
            for (int x = 0; x < composer.width(); ++x)
                ASSERT_TRUE(pixels::near(pixelAt(composer, x, y), painted.getPixel32(x, y), 3))
                    << "after: " << change.what << ", pixel " << x << "," << y;
    }
}

// An object nudged there and back, as a finger's small moves do, over a few overlapping
// objects: its second move copies what lies beneath it from its first, unless anything beneath
// changed in between.
TEST(FrameComposer, AnObjectNudgedThereAndBackShowsEveryChangeBeneathIt) {
    Scene s;
    auto nudged = scene::group(scene::bitmap(pixels::filled(8, 6, 0x80FFFFFF)));
    nudged->setX(8);
    nudged->setY(10);
    s.stage.addChildAt(nudged, 3);  // over the fish and the crab, beneath the strip
    const Change changes[] = {
        {"nothing", [](Scene&) {}},
        {"the crab fades", [](Scene& sc) { sc.crab->setAlpha(0.5); }},
        {"the fish hides", [](Scene& sc) { sc.fish->setVisible(false); }},
        {"the fish shows", [](Scene& sc) { sc.fish->setVisible(true); }},
        {"the fish's shadow darkens",
         [](Scene& sc) { sc.fishShadow->setColorTransform(ColorTransform(0, 0, 0, 0.7)); }},
        {"the crab's pixels change in place",
         [](Scene& sc) {
             sc.crabPixels->copyPixels(*pixels::filled(2, 2, 0xFF00FF00), {0, 0, 2, 2}, {0, 0});
         }},
        {"the crab moves a whole pixel", [](Scene& sc) { sc.crab->setX(13); }},
        {"the crab leaves", [](Scene& sc) { sc.stage.removeChild(sc.crab); }},
        {"the crab comes back", [](Scene& sc) { sc.stage.addChildAt(sc.crab, 2); }},
        {"something new beneath",
         [](Scene& sc) { sc.stage.addChildAt(scene::rect(6, 9, 4, 4, 0x00FF00, 0.5), 1); }},
        {"the crab goes above it", [&](Scene& sc) { sc.stage.addChild(sc.crab); }},
        {"and back beneath", [&](Scene& sc) { sc.stage.addChildAt(sc.crab, 2); }},
        {"a new stage colour",
         [](Scene& sc) {
             sc.stage.setColor(0x000000);
             sc.background->setVisible(false);
         }},
    };
    FrameComposer composer;
    composer.compose(s.stage);
    // Far from the rest, it changes in frames of its own, so that the nudged object never
    // counts as one that keeps moving (which would keep a plate beneath it instead).
    auto blinker = scene::rect(60, 0, 2, 2, 0xFFFFFF);
    s.stage.addChild(blinker);
    auto rest = [&] {
        for (int i = 0; i < 3; ++i) {
            Graphics& g = blinker->graphics();
            g.clear();
            g.beginFill(i % 2 ? 0xFFFFFF : 0xFF0000);
            g.drawRect(0, 0, 2, 2);
            g.endFill();
            composer.compose(s.stage);
        }
        EXPECT_EQ(composer.plateBoundary(), nullptr);
    };
    auto nudge = [&](double dx, const char* what) {
        nudged->setX(nudged->x() + dx);
        composer.compose(s.stage);
        return matchesFreshFrame(composer, s.stage) << what;
    };
    for (const Change& change : changes) {
        rest();
        ASSERT_TRUE(nudge(0.75, ", nudged there")) << change.what;
        // In a frame of its own, then within the next nudge's frame.
        change.apply(s);
        composer.compose(s.stage);
        ASSERT_TRUE(matchesFreshFrame(composer, s.stage)) << "after: " << change.what;
        ASSERT_TRUE(nudge(-0.75, ", nudged back")) << change.what;
        rest();
        ASSERT_TRUE(nudge(0.75, ", nudged there again")) << change.what;
        change.apply(s);
        ASSERT_TRUE(nudge(-0.75, ", nudged back with it")) << change.what;
    }
}

// Pixels changed in place carry no change stamp: the composer looks for them only once it kept
// something of a bitmap. Animation frames are cut into new bitmaps, which cost it nothing.
TEST(FrameComposer, PixelsChangedBeforeAndAfterTheyAreFirstShownShow) {
    Scene s;
    FrameComposer composer;
    composer.compose(s.stage);
    auto frame = pixels::filled(6, 4, 0);
    auto paint = [&](uint32_t color, int x) {
        frame->copyPixels(*pixels::filled(2, 2, color), {0, 0, 2, 2}, {double(x), 1});
    };
    std::shared_ptr<Bitmap> shown, again;
    const Change steps[] = {
        {"a new bitmap painted before it shows", [&](Scene&) { paint(0xFF00FF00, 0); }},
        {"now shown",
         [&](Scene& sc) {
             shown = scene::bitmap(frame, 30, 20);
             shown->setScaleX(2.5);
             sc.stage.addChildAt(shown, 2);
         }},
        {"painted where it shows", [&](Scene&) { paint(0xFFFF00FF, 2); }},
        {"shown twice", [&](Scene& sc) { again = sc.stage.addChild(scene::bitmap(frame, 4, 30)); }},
        {"painted where it shows twice", [&](Scene&) { paint(0x800000FF, 4); }},
        {"hidden", [&](Scene&) { shown->setVisible(false); }},
        {"painted while hidden once", [&](Scene&) { paint(0xFF00FFFF, 1); }},
        {"shown again", [&](Scene&) { shown->setVisible(true); }},
        {"painted once more", [&](Scene&) { paint(0xFFFFFFFF, 3); }},
    };
    for (const Change& step : steps) {
        step.apply(s);
        composer.compose(s.stage);
        ASSERT_TRUE(matchesFreshFrame(composer, s.stage)) << "after: " << step.what;
    }
}

TEST(FrameComposer, ReplacingAnObjectByANewOneIsSeen) {
    // Allocated on its own (not with make_shared), the new object is likely to get the freed
    // one's address; it must still count as a change.
    Stage stage(8, 8);
    FrameComposer composer;
    for (uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
        std::shared_ptr<Shape> square(new Shape);
        square->graphics().beginFill(colour);
        square->graphics().drawRect(2, 2, 4, 4);
        stage.addChild(square);
        square.reset();
        composer.compose(stage);
        EXPECT_EQ(pixelAt(composer, 3, 3), 0xFF000000u | colour);
        stage.removeChildAt(0);
    }
}

TEST(FrameComposer, FollowsTheStageSizeAndRepaintsAllWhenAsked) {
    Scene s;
    FrameComposer composer(10, 10);
    EXPECT_EQ(composer.compose(s.stage), std::vector<IntRect>({{0, 0, 64, 48}}));
    EXPECT_EQ(composer.width(), 64);
    EXPECT_GE(composer.stride(), 64 * 4);
    EXPECT_TRUE(composer.compose(s.stage).empty());
    composer.invalidateAll();
    EXPECT_EQ(composer.compose(s.stage), std::vector<IntRect>({{0, 0, 64, 48}}));
    s.stage.resize(32, 16);
    EXPECT_EQ(composer.compose(s.stage), std::vector<IntRect>({{0, 0, 32, 16}}));
    EXPECT_TRUE(matchesFreshFrame(composer, s.stage));
}

TEST(FrameComposer, AnEmptyStageSizeComposesNothing) {
    Stage stage(0, 0);
    FrameComposer composer;
    EXPECT_TRUE(composer.compose(stage).empty());
    EXPECT_EQ(composer.pixels(), nullptr);
}

TEST(FrameComposer, AnUnusableObjectDoesNotSpoilLaterFrames) {
    Stage stage(4, 4);
    auto broken = scene::rect(0, std::numeric_limits<double>::quiet_NaN(), 4, 4, 0x00FF00);
    auto marker = scene::rect(0, 0, 1, 1, 0xFF0000);
    stage.addChild(broken);
    stage.addChild(marker);
    FrameComposer composer;
    composer.compose(stage);
    EXPECT_EQ(pixelAt(composer, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(composer, 2, 2), 0xFFFFFFFFu);
    marker->setX(3);
    composer.compose(stage);
    EXPECT_EQ(pixelAt(composer, 3, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(composer, 0, 0), 0xFFFFFFFFu);
}
