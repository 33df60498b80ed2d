/*
 * Tests check GraphicManager's image cache. loadGraphic keeps one pixel object per asset id, hands
 * out a new Bitmap (optionally inside a Sprite) on each call, and can bypass the cache.
 * loadSpriteGraphic cuts frames from a sheet image cached under its .png key and stores each frame
 * under the sheet name plus "_" and the index. The fixture initialises AppSettings, points the
 * asset lookup at a fresh folder holding a 6x5 green image and an 8x4 sheet, and captures traces.
 * Other tests cover missing files, alpha, removal by key or frame range, emptying, and the sheet
 * count.
 */
#include "foundation/GraphicManager.h"

#include <gtest/gtest.h>

#include "FoundationFixtures.h"
#include "foundation/AppSettings.h"
#include "foundation/Assets.h"
#include "kit/display/Sprite.h"

namespace {

using foundationtest::AssetFolder;
using foundationtest::TraceCapture;
using wavelorn::Assets;
using wavelorn::GraphicManager;

const std::string kAnchor = "assets/images/object_anchor.png";
const std::string kSheetXml = "spritesheets/object_angelfish.xml";
const std::string kSheetPng = "spritesheets/object_angelfish.png";

// ARGB, not premultiplied: kHalfBlue has alpha 0x80 with full blue.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kHalfBlue = 0x800000FF;
constexpr std::uint32_t kGreen = 0xFF00FF00;

std::shared_ptr<kit::Bitmap> asBitmap(const std::shared_ptr<kit::DisplayObject>& object) {
    return std::dynamic_pointer_cast<kit::Bitmap>(object);
}

std::shared_ptr<kit::BitmapData> pixelsOf(const std::shared_ptr<kit::DisplayObject>& object) {
    auto bitmap = asBitmap(object);
    return bitmap ? bitmap->bitmapData() : nullptr;
}

std::uint32_t alphaOf(std::uint32_t argb) {
    return argb >> 24;
}

class GraphicManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The settings object outlives each test, so it is initialised again before each one.
        wavelorn::AppSettings::getInstance()->initialize();
        folder.writePng(kAnchor, 6, 5, {{0, 0, 6, 5, kGreen}});
        // Left half opaque red, right half half-transparent blue.
        folder.writePng(kSheetPng, 8, 4, {{0, 0, 4, 4, kRed}, {4, 0, 4, 4, kHalfBlue}});
    }

    // Passes nullptr first and an optional alpha image; the default frame is the sheet's left 4x4
    // square, which is the red half.
    std::shared_ptr<kit::DisplayObject> cut(const std::string& name, int index,
                                            kit::Rectangle frame = {0, 0, 4, 4},
                                            std::shared_ptr<kit::BitmapData> alpha = nullptr) {
        return cache.loadSpriteGraphic(nullptr, alpha, frame, name, index);
    }

    // Members are destroyed in reverse order, so the cache goes first while the asset root and
    // trace sink are still set.
    AssetFolder folder;
    TraceCapture traces;
    GraphicManager cache;
};

TEST_F(GraphicManagerTest, OneImageIdGivesNewBitmapsOverOnePixelObject) {
    auto first = asBitmap(cache.loadGraphic(kAnchor));
    // The lookup is asked once: the file may go away after the first load.
    folder.remove(kAnchor);
    auto second = asBitmap(cache.loadGraphic(kAnchor));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    ASSERT_TRUE(first->bitmapData());
    EXPECT_EQ(first->bitmapData(), second->bitmapData());
    EXPECT_TRUE(first->smoothing());
    EXPECT_EQ(first->bitmapData()->width(), 6);
    // Past the lookup's own cache: only this cache holds the image.
    EXPECT_FALSE(Assets::cachedBitmapData.contains(kAnchor));
    EXPECT_TRUE(traces.lines().empty());
}

TEST_F(GraphicManagerTest, WithoutCacheTheLookupIsAskedEveryTime) {
    // The second argument asks for a Sprite wrapper and the third asks for the cache; false for
    // both gives a bare, uncached Bitmap.
    auto a = pixelsOf(cache.loadGraphic(kAnchor, false, false));
    auto b = pixelsOf(cache.loadGraphic(kAnchor, false, false));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(cache.loadGraphicCache.empty());

    cache.loadGraphic("nowhere.png", false, false);
    cache.loadGraphic("nowhere.png", false, false);
    // Each uncached miss is looked up and reported again, unlike the cached miss below, which is
    // reported once.
    EXPECT_EQ(traces.lines().size(), 2u);
    EXPECT_TRUE(cache.loadGraphicCache.empty());

    // A cached image is neither handed out nor replaced.
    auto cached = pixelsOf(cache.loadGraphic(kAnchor));
    EXPECT_NE(pixelsOf(cache.loadGraphic(kAnchor, false, false)), cached);
    EXPECT_EQ(cache.loadGraphicCache.at(kAnchor), cached);
    EXPECT_EQ(cache.loadGraphicCache.size(), 1u);
}

TEST_F(GraphicManagerTest, WrappedGraphicIsASpriteHoldingTheBitmap) {
    auto sprite = std::dynamic_pointer_cast<kit::Sprite>(cache.loadGraphic(kAnchor, true));
    ASSERT_TRUE(sprite);
    ASSERT_EQ(sprite->numChildren(), 1);
    auto bitmap = asBitmap(sprite->getChildAt(0));
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(bitmap->smoothing());
    EXPECT_EQ(bitmap->bitmapData(), cache.loadGraphicCache.at(kAnchor));
}

TEST_F(GraphicManagerTest, UnknownImageIsRememberedAsEmptyAndReportedOnce) {
    auto first = asBitmap(cache.loadGraphic("assets/images/nothing.png"));
    auto second = asBitmap(cache.loadGraphic("assets/images/nothing.png"));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->bitmapData());
    EXPECT_EQ(traces.lines().size(), 1u);
    // spritesheetExists tests whether the key is present, so an entry remembered without pixels
    // still counts.
    EXPECT_TRUE(cache.spritesheetExists("assets/images/nothing.png"));
}

TEST_F(GraphicManagerTest, FrameIsCutFromTheSheetWithItsAlpha) {
    auto red = pixelsOf(cut(kSheetXml, 1, {0, 0, 4, 4}));
    auto blue = pixelsOf(cut(kSheetXml, 2, {4, 0, 4, 4}));
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->width(), 4);
    EXPECT_EQ(red->height(), 4);
    EXPECT_EQ(red->getPixel32(1, 1), kRed);
    // The sheet's pixels replace the white fill, alpha included.
    EXPECT_EQ(alphaOf(blue->getPixel32(2, 2)), 0x80u);
    // The low byte is the blue channel, kept at full strength.
    EXPECT_EQ(blue->getPixel32(2, 2) & 0xFF, 0xFFu);
    EXPECT_EQ(cache.loadGraphicCache.at(kSheetXml + "_1"), red);
    EXPECT_EQ(cache.loadGraphicCache.at(kSheetXml + "_2"), blue);
}

TEST_F(GraphicManagerTest, FrameReachingPastTheSheetKeepsTheWhiteFillOutside) {
    // The frame starts at x 6 of the 8-wide sheet: frame columns 0 and 1 take the blue half, and
    // columns 2 and 3 fall outside and keep the opaque white fill.
    auto pixels = pixelsOf(cut(kSheetXml, 1, {6, 0, 4, 4}));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(alphaOf(pixels->getPixel32(0, 0)), 0x80u);
    EXPECT_EQ(pixels->getPixel32(3, 0), 0xFFFFFFFFu);
}

TEST_F(GraphicManagerTest, AlphaImageGreenBecomesTheFrameAlpha) {
    // An 8x4 alpha image whose green channel is 0x40; the ±1 below allows for rounding when green
    // becomes alpha.
    auto alpha = std::make_shared<kit::BitmapData>(8, 4, true, 0xFF004000);
    auto pixels = pixelsOf(cut(kSheetXml, 1, {0, 0, 4, 4}, alpha));
    ASSERT_TRUE(pixels);
    const std::uint32_t a = alphaOf(pixels->getPixel32(1, 1));
    EXPECT_NEAR(static_cast<int>(a), 0x40, 1);
}

TEST_F(GraphicManagerTest, FrameZeroIsCutAnewEveryTime) {
    auto first = asBitmap(cut(kSheetXml, 0));
    // Index 0 is not served from the cache: the second call with another rectangle replaces the
    // "_0" entry.
    auto second = asBitmap(cut(kSheetXml, 0, {4, 0, 4, 4}));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->bitmapData(), second->bitmapData());
    EXPECT_EQ(cache.loadGraphicCache.at(kSheetXml + "_0"), second->bitmapData());
    // The earlier bitmap keeps showing the earlier cut, which is not disposed.
    ASSERT_TRUE(first->bitmapData()->hasPixels());
    EXPECT_EQ(first->bitmapData()->getPixel32(0, 0), kRed);
}

TEST_F(GraphicManagerTest, CachedFrameIsNotCutAgainWhateverIsPassed) {
    auto first = pixelsOf(cut(kSheetXml, 3, {0, 0, 4, 4}));
    auto other = std::make_shared<kit::BitmapData>(8, 4);
    // Frame 3 is already cached, so the different images and the 2x2 rectangle are ignored and the
    // first 4x4 red cut comes back.
    auto again = pixelsOf(cache.loadSpriteGraphic(other, other, {4, 0, 2, 2}, kSheetXml, 3));
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->width(), 4);
    EXPECT_EQ(again->getPixel32(0, 0), kRed);
}

TEST_F(GraphicManagerTest, BothNamesOfASheetShareItsImageButNotItsFrames) {
    auto fromXml = pixelsOf(cut(kSheetXml, 1));
    folder.remove(kSheetPng);  // the second name must find the image in the cache
    auto fromPng = pixelsOf(cut(kSheetPng, 1));
    ASSERT_TRUE(fromXml && fromPng);
    EXPECT_NE(fromXml, fromPng);
    EXPECT_EQ(fromPng->getPixel32(0, 0), kRed);
    EXPECT_TRUE(cache.spritesheetExists(kSheetPng));
    EXPECT_TRUE(cache.spritesheetExists(kSheetXml + "_1"));
    EXPECT_TRUE(cache.spritesheetExists(kSheetPng + "_1"));
    // Three entries: the sheet image under its .png key, plus one frame for each name.
    EXPECT_EQ(cache.loadGraphicCache.size(), 3u);
    EXPECT_TRUE(traces.lines().empty());
}

TEST_F(GraphicManagerTest, SheetImageKeyReplacesEveryXml) {
    EXPECT_EQ(GraphicManager::sheetImageKey(kSheetXml), kSheetPng);
    EXPECT_EQ(GraphicManager::sheetImageKey(kSheetPng), kSheetPng);
    // Every ".xml" is replaced, not only the extension.
    EXPECT_EQ(GraphicManager::sheetImageKey("a.xml/b.xml"), "a.png/b.png");
    EXPECT_EQ(GraphicManager::sheetImageKey(".xml"), ".png");
    EXPECT_EQ(GraphicManager::sheetImageKey(""), "");
    EXPECT_EQ(GraphicManager::frameKey(kSheetXml, 12), kSheetXml + "_12");
}

TEST_F(GraphicManagerTest, SheetImageThatCannotBeFoundGivesEmptyFrames) {
    const std::string name = "spritesheets/object_missing.xml";
    auto frame = asBitmap(cut(name, 1));
    ASSERT_TRUE(frame && frame->bitmapData());
    EXPECT_FALSE(frame->bitmapData()->hasPixels());
    // The lookup's line, then the cut's.
    ASSERT_EQ(traces.lines().size(), 2u);
    EXPECT_NE(traces.lines()[1].find("no sheet image \"spritesheets/object_missing.png\""),
              std::string::npos);

    traces.clear();
    cut(name, 1);  // cached: nothing to cut, nothing to say
    EXPECT_TRUE(traces.lines().empty());
    // Frame 0 is cut again and reports the missing sheet again, but only one line appears, so the
    // lookup is not asked again.
    cut(name, 0);
    EXPECT_EQ(traces.lines().size(), 1u);
}

TEST_F(GraphicManagerTest, FrameOfNoSizeHasNoPixels) {
    // A zero-sized frame yields a bitmap without pixels and no trace.
    auto pixels = pixelsOf(cut(kSheetXml, 5, {0, 0, 0, 0}));
    ASSERT_TRUE(pixels);
    EXPECT_FALSE(pixels->hasPixels());
    EXPECT_TRUE(traces.lines().empty());
}

TEST_F(GraphicManagerTest, RemoveGraphicDisposesAndForgets) {
    auto bitmap = asBitmap(cache.loadGraphic(kAnchor));
    cache.removeGraphic(kAnchor);
    EXPECT_FALSE(cache.spritesheetExists(kAnchor));
    EXPECT_FALSE(bitmap->bitmapData()->hasPixels());
    cache.removeGraphic(kAnchor);  // absent: nothing happens

    cache.loadGraphic("assets/images/nothing.png");
    cache.removeGraphic("assets/images/nothing.png");
    EXPECT_FALSE(cache.spritesheetExists("assets/images/nothing.png"));
}

struct SpriteCacheCase {
    int count;
    bool skipFirst;
    std::vector<int> kept;  // of frames 0 to 5
};

TEST_F(GraphicManagerTest, RemoveSpriteCacheRemovesTheRangeOfFrames) {
    // The kept lists show that indexes from 1 (or 0 when not skipping) up to count - 1 are
    // removed: count 5 skipping 0 removes frames 1 to 4, and count 9 removes 1 to 5, ignoring
    // frames that were never cut.
    const std::vector<SpriteCacheCase> cases = {
        {5, true, {0, 5}},
        {5, false, {5}},
        {0, true, {0, 1, 2, 3, 4, 5}},
        {0, false, {0, 1, 2, 3, 4, 5}},
        {1, true, {0, 1, 2, 3, 4, 5}},
        {1, false, {1, 2, 3, 4, 5}},
        {9, true, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.skipFirst ? " skipping 0" : ""));
        std::vector<std::shared_ptr<kit::BitmapData>> frames;
        for (int i = 0; i < 6; ++i) frames.push_back(pixelsOf(cut(kSheetXml, i)));
        cache.removeSpriteCache(kSheetXml, c.count, c.skipFirst);
        for (int i = 0; i < 6; ++i) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), i) != c.kept.end();
            EXPECT_EQ(cache.spritesheetExists(GraphicManager::frameKey(kSheetXml, i)), kept) << i;
            EXPECT_EQ(frames[i]->hasPixels(), kept) << i;
        }
        EXPECT_TRUE(cache.spritesheetExists(kSheetPng));
        // Clearing between cases lets each case cut fresh frames; the check above shows that the
        // sheet image itself survives removeSpriteCache.
        cache.initialize();
    }
}

TEST_F(GraphicManagerTest, EmptyDisposesEverythingAndForgetsRunningAnimations) {
    auto* settings = wavelorn::AppSettings::getInstance();
    settings->animCache[kSheetXml] = 2;
    settings->spriteCount[kSheetXml] = 3;
    auto image = asBitmap(cache.loadGraphic(kAnchor));
    auto frame = asBitmap(cut(kSheetXml, 1));
    cache.loadGraphic("assets/images/nothing.png");  // an entry without pixels
    const auto countsBefore = settings->animCache.size();
    // Guards the premise that animCache holds an entry before empty() clears it.
    ASSERT_EQ(countsBefore, 1u);

    cache.empty();

    for (const std::string& key :
         {kAnchor, kSheetPng, kSheetXml + "_1", std::string("assets/images/nothing.png")}) {
        EXPECT_FALSE(cache.spritesheetExists(key)) << key;
    }
    EXPECT_TRUE(settings->animCache.empty());
    // empty() clears animCache but leaves spriteCount as it was.
    EXPECT_EQ(settings->spriteCount.at(kSheetXml), 3);
    EXPECT_FALSE(image->bitmapData()->hasPixels());
    EXPECT_FALSE(frame->bitmapData()->hasPixels());
    // Cut again from a fresh copy of the sheet.
    EXPECT_EQ(pixelsOf(cut(kSheetXml, 1))->getPixel32(0, 0), kRed);
}

TEST_F(GraphicManagerTest, LoadedSpritesheetsCountWholeImagesOnly) {
    cache.loadGraphicCache["assets/images/BG_1.jpg"] = nullptr;
    cache.loadGraphicCache[kSheetPng] = std::make_shared<kit::BitmapData>(1, 1);
    // operator[] inserts frame keys with null values.
    for (int i = 0; i < 3; ++i) cache.loadGraphicCache[GraphicManager::frameKey(kSheetXml, i)];
    // Both whole-image keys count, even the one with no pixels; the three frame keys do not, and
    // the empty key added below does not either.
    EXPECT_EQ(cache.getnumLoadedSpritesheets(), 2);
    cache.loadGraphicCache[""] = nullptr;
    EXPECT_EQ(cache.getnumLoadedSpritesheets(), 2);
}

TEST(GraphicManagerInstance, IsOneObjectForTheWholeRun) {
    EXPECT_EQ(GraphicManager::getInstance(), GraphicManager::getInstance());
}

}  // namespace
