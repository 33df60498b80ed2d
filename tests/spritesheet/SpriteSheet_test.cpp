/*
 * Tests frame cutting and caching on a parsed strip sheet. getFrame cuts a frame the first time it
 * is asked for, stores it in GraphicManager under the passed name and index, and counts it; once
 * every frame has been cut, isNeeded turns false. It also covers an alpha image and building a
 * sheet by hand with addFrame and addBehavior.
 */
#include "spritesheet/SpriteSheet.h"

#include <gtest/gtest.h>

#include "SheetFixtures.h"
#include "foundation/GraphicManager.h"

namespace {

using sheettest::kImageId;
using sheettest::SheetWorld;
using wavelorn::BehaviorData;
using wavelorn::GraphicManager;
using wavelorn::SpriteSheet;
using wavelorn::SpriteSheetFrame;

class SpriteSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sheettest::writeStrip(world);
        // One behaviour over all ten strip entries, so the sheet's frames follow the strip order.
        sheet = sheettest::parseSheet(
            sheettest::description(sheettest::behaviorElement("ani1", "1", "30")));
    }

    SheetWorld world;
    std::shared_ptr<SpriteSheet> sheet;
    // Members initialize in declaration order, so this runs after world has emptied the cache.
    GraphicManager* cache = GraphicManager::getInstance();
};

TEST_F(SpriteSheetTest, ANewSheetIsEmptyAndNeeded) {
    SpriteSheet empty;
    EXPECT_TRUE(empty.frames.empty());
    EXPECT_EQ(empty.totalFrames, 0);
    EXPECT_TRUE(empty.behaviors.empty());
    EXPECT_EQ(empty.numCachedFrames, 0);
    EXPECT_TRUE(empty.isNeeded);
    EXPECT_EQ(empty.bmpmgr, GraphicManager::getInstance());
    // With no frames, index 0 is out of range and gives nullptr.
    EXPECT_EQ(empty.getFrame("x", 0), nullptr);
}

TEST_F(SpriteSheetTest, IndexesOutsideTheFrameListGiveNothing) {
    EXPECT_EQ(sheet->getFrame(sheet->name, -1), nullptr);
    EXPECT_EQ(sheet->getFrame(sheet->name, sheet->totalFrames), nullptr);
    // An out-of-range index makes generateBitmap do nothing, so no frame is counted.
    sheet->generateBitmap(sheet->name, sheet->totalFrames);
    EXPECT_EQ(sheet->numCachedFrames, 0);
}

TEST_F(SpriteSheetTest, WithoutAutoGenerateNothingIsCut) {
    auto frame = sheet->getFrame(sheet->name, 0, false);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->bitmapData, nullptr);
    EXPECT_EQ(sheet->numCachedFrames, 0);
    EXPECT_FALSE(cache->spritesheetExists(GraphicManager::frameKey(sheet->name, 0)));
}

TEST_F(SpriteSheetTest, AFrameIsCutOnceWithItsOwnPixels) {
    // Frame 4's entry is "16,0,4,7,4,0", so the cut is 4 by 7. Its opposite corners (0,0) and
    // (3,6) both hold colour 4, 0xFF5A8C40, which shows the cut covers only that patch.
    auto frame = sheet->getFrame(sheet->name, 4);
    ASSERT_TRUE(frame && frame->bitmapData);
    EXPECT_EQ(frame->bitmapData->width(), 4);
    EXPECT_EQ(frame->bitmapData->height(), 7);
    EXPECT_EQ(frame->bitmapData->getPixel32(0, 0), sheettest::stripColor(4));
    EXPECT_EQ(frame->bitmapData->getPixel32(3, 6), sheettest::stripColor(4));
    EXPECT_EQ(cache->loadGraphicCache.at(GraphicManager::frameKey(sheet->name, 4)),
              frame->bitmapData);
    EXPECT_EQ(sheet->numCachedFrames, 1);

    // A second request returns the cached bitmap and does not raise the count.
    auto again = sheet->getFrame(sheet->name, 4);
    EXPECT_EQ(again->bitmapData, frame->bitmapData);
    EXPECT_EQ(sheet->numCachedFrames, 1);
}

TEST_F(SpriteSheetTest, CuttingEveryFrameOnceEndsTheNeed) {
    for (int i = 0; i < sheet->totalFrames; ++i) {
        EXPECT_TRUE(sheet->isNeeded) << i;
        sheet->getFrame(sheet->name, i);
    }
    EXPECT_EQ(sheet->numCachedFrames, sheet->totalFrames);
    EXPECT_FALSE(sheet->isNeeded);
}

TEST_F(SpriteSheetTest, TheNamePassedIsTheCacheKey) {
    // The key comes from the passed name, not the sheet's own name, giving "another_2".
    sheet->getFrame("another", 2);
    EXPECT_TRUE(cache->spritesheetExists("another_2"));
    EXPECT_FALSE(cache->spritesheetExists(GraphicManager::frameKey(sheet->name, 2)));
}

// The second sheet gets the same name and entries; it reuses the cached frame 3, while frame 0 is
// a new bitmap with the same pixels.
TEST_F(SpriteSheetTest, ASheetOfTheSameNameSharesFramesButFrameZero) {
    auto earlier0 = sheet->getFrame(sheet->name, 0)->bitmapData;
    auto earlier3 = sheet->getFrame(sheet->name, 3)->bitmapData;
    auto fresh = sheettest::parseSheet(
        sheettest::description(sheettest::behaviorElement("ani1", "1", "30")));
    EXPECT_EQ(fresh->getFrame(fresh->name, 3)->bitmapData, earlier3);
    auto fresh0 = fresh->getFrame(fresh->name, 0)->bitmapData;
    ASSERT_TRUE(fresh0);
    EXPECT_NE(fresh0, earlier0);
    EXPECT_EQ(fresh0->getPixel32(0, 0), sheettest::stripColor(0));
}

TEST_F(SpriteSheetTest, AnAlphaImageGivesTheFramesTheirAlpha) {
    // Green 0x80 in the alpha image's layout becomes the frame's alpha.
    auto alpha = std::make_shared<kit::BitmapData>(40, 13, true, 0xFF008000);
    sheet->setImage(sheet->sourceImage, alpha);
    EXPECT_EQ(sheet->sourceImageAlpha, alpha);
    auto frame = sheet->getFrame(sheet->name, 1);
    EXPECT_NEAR(static_cast<int>(frame->bitmapData->getPixel32(0, 0) >> 24), 0x80, 1);
}

TEST_F(SpriteSheetTest, FramesAndBehavioursCanBeAdded) {
    SpriteSheet built;
    built.addFrame(std::make_shared<SpriteSheetFrame>(0, 0, 4, 3, 0, 0));
    // The null frame is not added, so the count stays at 1.
    built.addFrame(nullptr);
    EXPECT_EQ(built.totalFrames, 1);
    built.addBehavior(std::make_shared<BehaviorData>("walk", std::vector<int>{0}));
    // The same name replaces the earlier behaviour, and the third argument sets loop.
    built.addBehavior(std::make_shared<BehaviorData>("walk", std::vector<int>{0, 0}, true));
    ASSERT_EQ(built.behaviors.size(), 1u);
    EXPECT_TRUE(built.behaviors.at("walk")->loop);
    // Without the optional arguments, a behaviour plays once at 30 with its origin at 0,0, and
    // frameData gets one entry per frame.
    const BehaviorData defaults("x", std::vector<int>{1, 2});
    EXPECT_FALSE(defaults.loop);
    EXPECT_FALSE(defaults.bounce);
    EXPECT_EQ(defaults.frameRate, 30);
    EXPECT_EQ(defaults.originX, 0);
    EXPECT_EQ(defaults.originY, 0);
    EXPECT_EQ(defaults.frameData.size(), 2u);
}

}  // namespace
