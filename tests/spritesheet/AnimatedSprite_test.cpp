/*
 * Tests AnimatedSprite on a ten-frame strip sheet: it drives update with fixed millisecond steps
 * and checks the computed frame index, the sheet frame whose pixels are shown, the completion
 * flags and the "complete" event. The fixture reads per-sheet counters from the AppSettings
 * singleton and cached images from the GraphicManager singleton. Those checks show how counting
 * sprites, stops, keepFrames and destroy give back the sheet image and the cut frames. A sprite
 * shows nothing until showBehavior or showBehaviors has picked a behaviour, so each test calls one
 * of them before update or drawFrame.
 */
#include "spritesheet/AnimatedSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "SheetFixtures.h"
#include "foundation/AppSettings.h"
#include "foundation/GraphicManager.h"
#include "kit/base/Gc.h"
#include "kit/display/Sprite.h"

namespace {

using sheettest::behaviorElement;
using sheettest::description;
using sheettest::kImageId;
using sheettest::SheetWorld;
using wavelorn::AnimatedSprite;
using wavelorn::AppSettings;
using wavelorn::GraphicManager;
using wavelorn::SpriteSheet;

// Ten frames at 30 frames per second: 333 ms per pass.
const std::string kBehaviors =
    behaviorElement("once", "1", "30") + behaviorElement("loop", "0", "30") +
    behaviorElement("bounce", "-1", "30", "2,-3") + behaviorElement("stillOnce", "1", "0") +
    behaviorElement("stillLoop", "0", "-3") + behaviorElement("stillBounce", "-1", "0") +
    "<b name=\"twelve\" loop=\"0\" referencePoint=\"0,0\" frameRate=\"24\">" +
    sheettest::stripEntries() + ";0,0,1,1,0,0;0,0,1,1,0,0</b>";

// Every test gets the shared strip written into world and a sheet parsed from kBehaviors; sprites
// built on that sheet share its frames.
class AnimatedSpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The strip is written before the description is parsed, so every parse in the test reads
        // the same strip.
        sheettest::writeStrip(world);
        sheet = freshSheet();
    }

    // Each call parses a new SpriteSheet object, so its frames are separate from the fixture's
    // sheet even though the description is the same.
    std::shared_ptr<SpriteSheet> freshSheet() {
        return sheettest::parseSheet(description(kBehaviors));
    }

    // The sheet frame whose pixels the sprite shows; -1 for none.
    int shownFrame(const AnimatedSprite& sprite) const {
        // A frame is matched by BitmapData pointer identity, so pixels that belong to no sheet
        // frame also give -1.
        if (!sprite.bitmap || !sprite.bitmap->bitmapData()) return -1;
        for (int i = 0; i < sprite.spriteSheet->totalFrames; ++i) {
            if (sprite.spriteSheet->frames[i]->bitmapData == sprite.bitmap->bitmapData()) return i;
        }
        return -1;
    }

    // -1 means the sheet name has no entry at all, which differs from a count that has dropped to
    // 0 (test CountingSpritesCountThemselvesPerSheet checks both).
    int animCount() const {
        auto& counts = settings->animCache;
        return counts.contains(sheet->name) ? counts.at(sheet->name) : -1;
    }
    int spriteCount() const {
        auto& counts = settings->spriteCount;
        return counts.contains(sheet->name) ? counts.at(sheet->name) : -1;
    }
    // cached asks the GraphicManager by key; frameKey builds the key under which frame i of this
    // sheet is stored.
    bool cached(const std::string& key) const { return cache->spritesheetExists(key); }
    std::string frameKey(int i) const { return GraphicManager::frameKey(sheet->name, i); }

    SheetWorld world;
    std::shared_ptr<SpriteSheet> sheet;
    // Both are process-wide singletons, so counts and cached images can outlive one sprite and are
    // shared by every sprite of the sheet.
    AppSettings* settings = AppSettings::getInstance();
    GraphicManager* cache = GraphicManager::getInstance();
};

// The tree is sprite, then bitmapContainer, then bitmap; the bitmap has no pixels until a
// behaviour draws a frame.
TEST_F(AnimatedSpriteTest, TheSpriteHoldsAContainerThatHoldsTheBitmap) {
    auto sprite = std::make_shared<AnimatedSprite>(sheet);
    ASSERT_EQ(sprite->numChildren(), 1);
    EXPECT_EQ(sprite->getChildAt(0), sprite->bitmapContainer);
    ASSERT_EQ(sprite->bitmapContainer->numChildren(), 1);
    EXPECT_EQ(sprite->bitmapContainer->getChildAt(0), sprite->bitmap);
    EXPECT_EQ(sprite->bitmap->bitmapData(), nullptr);
    EXPECT_FALSE(sprite->animComplete);
    EXPECT_FALSE(sprite->behaviorComplete);
    EXPECT_EQ(sprite->behavior(), nullptr);
}

// One row of the play table: the behaviour names passed to showBehaviors and the expected state
// after each 100 ms update.
struct PlayCase {
    const char* name;
    std::vector<std::string> names;
    // Per update(100): the index computed and the sheet frame shown.
    std::vector<std::pair<int, int>> ticks;
    int stopsAtTick;  // 1-based; 0 when it never stops
};

// Combines the fixture with gtest's value parameter so each PlayCase runs on a fresh sheet.
class PlayTable : public AnimatedSpriteTest, public ::testing::WithParamInterface<PlayCase> {};

// With ten frames at 30 per second the pass time is 10 * 1000 / 30 = 333.33, truncated to 333, so
// passes end between ticks 3 and 4.
TEST_P(PlayTable, TenFramesAtThirtyDrivenBy100ms) {
    const PlayCase& c = GetParam();
    auto sprite = std::make_shared<AnimatedSprite>(sheet);
    int completes = 0;
    // The listener checks that the event does not bubble, cannot be cancelled and is sent from the
    // sprite itself.
    sprite->addEventListener("complete", [&](kit::Event& e) {
        ++completes;
        EXPECT_FALSE(e.bubbles());
        EXPECT_FALSE(e.cancelable());
        EXPECT_EQ(e.target(), sprite.get());
    });
    sprite->showBehaviors(c.names);
    EXPECT_EQ(sprite->loopTime, 333);
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
        const int tick = static_cast<int>(i) + 1;
        SCOPED_TRACE("tick " + std::to_string(tick));
        sprite->update(100);
        EXPECT_EQ(sprite->currentFrameIndex, c.ticks[i].first);
        EXPECT_EQ(shownFrame(*sprite), c.ticks[i].second);
        // From the stopping tick onward the sprite stays complete, and the event must have been
        // sent exactly once.
        const bool stopped = c.stopsAtTick && tick >= c.stopsAtTick;
        EXPECT_EQ(sprite->animComplete, stopped);
        EXPECT_EQ(completes, stopped ? 1 : 0);
    }
}

// In finished rows the index stays where it stopped (9 or 0) while sheet frame 0 is shown; a loop
// never stops however many names are given, and a bounce runs forward to 8 and back down before it
// stops.
INSTANTIATE_TEST_SUITE_P(
    Modes, PlayTable,
    ::testing::Values(
        PlayCase{"once", {"once"}, {{3, 3}, {5, 5}, {8, 8}, {9, 0}, {9, 0}, {9, 0}}, 4},
        PlayCase{
            "loop", {"loop"}, {{3, 3}, {5, 5}, {8, 8}, {2, 2}, {3, 3}, {5, 5}, {8, 8}, {2, 2}}, 0},
        PlayCase{"loopIgnoresPasses",
                 {"loop", "loop"},
                 {{3, 3}, {5, 5}, {8, 8}, {2, 2}, {3, 3}, {5, 5}, {8, 8}, {2, 2}, {3, 3}},
                 0},
        PlayCase{"bounce",
                 {"bounce"},
                 {{3, 3}, {5, 5}, {8, 8}, {7, 7}, {6, 6}, {4, 4}, {1, 1}, {0, 0}, {0, 0}},
                 8},
        // The tick that ends each earlier pass computes 11, past the list, and shows frame 0.
        PlayCase{"onceThreeTimes",
                 {"once", "once", "once"},
                 {{3, 3},
                  {5, 5},
                  {8, 8},
                  {11, 0},
                  {3, 3},
                  {5, 5},
                  {8, 8},
                  {11, 0},
                  {3, 3},
                  {5, 5},
                  {8, 8},
                  {9, 0},
                  {9, 0}},
                 12},
        // Each cycle starts forward again.
        PlayCase{"bounceTwice",
                 {"bounce", "bounce"},
                 {{3, 3},
                  {5, 5},
                  {8, 8},
                  {7, 7},
                  {6, 6},
                  {4, 4},
                  {1, 1},
                  {2, 2},
                  {3, 3},
                  {5, 5},
                  {8, 8},
                  {7, 7},
                  {6, 6},
                  {4, 4},
                  {1, 1},
                  {9, 0}},
                 16}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return info.param.name; });

// "twelve" runs at 24 frames per second and gives 500 ms; "once" gives 10 * 1000 / 30, cut to 333;
// each showBehavior recomputes loopTime.
TEST_F(AnimatedSpriteTest, PassTimeIsFramesOverRateTruncated) {
    AnimatedSprite sprite(sheet);
    sprite.showBehavior("twelve");
    EXPECT_EQ(sprite.loopTime, 500);
    sprite.showBehavior("once");
    EXPECT_EQ(sprite.loopTime, 333);
}

// showBehavior swaps the behaviour and zeroes timeElapsed and playCount. It leaves numLoops,
// hasLoops and the queue that the three-name list set, with two names still queued. Nothing is
// redrawn until the next update.
TEST_F(AnimatedSpriteTest, ShowBehaviorStartsOverWithoutDrawing) {
    AnimatedSprite sprite(sheet);
    sprite.showBehaviors({"loop", "loop", "loop"});
    sprite.update(250);
    sprite.update(250);
    sprite.showBehavior("once");
    EXPECT_EQ(sprite.behavior(), sheet->behaviors.at("once"));
    EXPECT_EQ(sprite.currentBehavior, sprite.behavior());
    EXPECT_EQ(sprite.timeElapsed, 0);
    EXPECT_EQ(sprite.playCount, 0);
    EXPECT_EQ(sprite.numLoops, 3);
    EXPECT_TRUE(sprite.hasLoops);
    EXPECT_EQ(sprite.behaviorQueue, (std::vector<std::string>{"loop", "loop"}));
    EXPECT_EQ(shownFrame(sprite), 5);  // still the last drawn frame
}

// The bitmap goes at the frame's offset minus the reference point: x is 6 - 2 = 4, and y is 0 -
// (-3) = 3.
TEST_F(AnimatedSpriteTest, FramesSitAtTheirOffsetLessTheOrigin) {
    AnimatedSprite sprite(sheet);
    sprite.showBehavior("bounce");  // reference point 2,-3
    sprite.drawFrame(6);
    EXPECT_EQ(shownFrame(sprite), 6);
    EXPECT_EQ(sprite.bitmap->x(), 6 - 2);
    EXPECT_EQ(sprite.bitmap->y(), 0 + 3);
    EXPECT_TRUE(sprite.bitmap->smoothing());
    // Indexes outside the behaviour's ten frames, below or above, fall back to sheet frame 0.
    sprite.drawFrame(-1);
    EXPECT_EQ(shownFrame(sprite), 0);
    sprite.drawFrame(10);
    EXPECT_EQ(shownFrame(sprite), 0);
}

// initialHeight is taken only when frame 0 is drawn; frame 0 of the strip is 3 high, and a later
// draw of frame 9 leaves it unchanged.
TEST_F(AnimatedSpriteTest, OnlyFrameZeroSetsTheInitialHeight) {
    AnimatedSprite sprite(sheet);
    sprite.showBehavior("once");
    sprite.drawFrame(5);
    EXPECT_EQ(sprite.initialHeight, 0);
    sprite.drawFrame(0);
    EXPECT_EQ(sprite.initialHeight, 3);
    sprite.drawFrame(9);
    EXPECT_EQ(sprite.initialHeight, 3);
}

TEST_F(AnimatedSpriteTest, AMissingBehaviourShowsNothingAndDoesNotPlay) {
    // The second argument makes the sprite a counting one, which adds to the sheet's animCache and
    // spriteCount entries.
    auto sprite = std::make_shared<AnimatedSprite>(sheet, true);
    sprite->showBehavior("once");
    sprite->update(100);
    ASSERT_EQ(shownFrame(*sprite), 3);
    // An unknown name clears the shown pixels and sets the index to -1. It marks the behaviour
    // complete, but not the animation, so no stop happens. The play is still counted.
    sprite->showBehaviors({"nothing"});
    EXPECT_EQ(sprite->bitmap->bitmapData(), nullptr);
    EXPECT_EQ(sprite->currentFrameIndex, -1);
    EXPECT_TRUE(sprite->behaviorComplete);
    EXPECT_FALSE(sprite->animComplete);
    EXPECT_EQ(animCount(), 1);  // counted all the same
    // After that, neither update nor drawFrame brings pixels back.
    sprite->update(100);
    sprite->drawFrame(2);
    EXPECT_EQ(sprite->bitmap->bitmapData(), nullptr);
    EXPECT_EQ(sprite->currentFrameIndex, -1);
}

TEST_F(AnimatedSpriteTest, AnEmptyListCountsAndPlaysNothing) {
    AnimatedSprite sprite(sheet, true);
    // An empty list is counted as a play but leaves no passes and no behaviour to draw.
    sprite.showBehaviors({});
    EXPECT_EQ(animCount(), 1);
    EXPECT_EQ(sprite.numLoops, 0);
    EXPECT_FALSE(sprite.hasLoops);
    sprite.update(100);  // no behaviour: nothing happens
    EXPECT_EQ(sprite.bitmap->bitmapData(), nullptr);
}

// Without a behaviour no frame is cut from the sheet, so numCachedFrames stays 0.
TEST_F(AnimatedSpriteTest, WithoutABehaviourUpdateAndDrawFrameDoNothing) {
    AnimatedSprite sprite(sheet);
    sprite.update(100);
    sprite.drawFrame(0);
    EXPECT_EQ(sprite.bitmap->bitmapData(), nullptr);
    EXPECT_EQ(sprite.initialHeight, 0);
    EXPECT_EQ(sheet->numCachedFrames, 0);
}

TEST_F(AnimatedSpriteTest, ABehaviourListingAFrameTheSheetLacksShowsNothing) {
    // The empty sheet has no frames, so the behaviour's frames 0 and 7 have nothing to draw from.
    AnimatedSprite sprite(std::make_shared<SpriteSheet>());
    sprite.spriteSheet->addBehavior(
        std::make_shared<wavelorn::BehaviorData>("ghost", std::vector<int>{0, 7}));
    sprite.showBehavior("ghost");
    sprite.update(10);
    sprite.drawFrame(1);
    EXPECT_EQ(sprite.bitmap->bitmapData(), nullptr);
}

// A rate of 0 or below gives no pass time: the behaviour shows its first frame and each update
// ends a pass.
TEST_F(AnimatedSpriteTest, BehavioursWithoutAUsableRateShowTheirFirstFrame) {
    // updatesUntilStop counts the update that sets animComplete; a still bounce needs two, one
    // pass forward and one back.
    struct Case {
        const char* name;
        int updatesUntilStop;  // 0: never stops
    } cases[] = {{"stillOnce", 1}, {"stillLoop", 0}, {"stillBounce", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatedSprite sprite(sheet);
        sprite.showBehavior(c.name);
        EXPECT_EQ(sprite.loopTime, 0);
        for (int tick = 1; tick <= 4; ++tick) {
            // The first update passes 0 ms, and later ones pass 33 ms, more than the zero pass
            // time.
            sprite.update(tick == 1 ? 0 : 33);
            EXPECT_EQ(shownFrame(sprite), 0) << tick;
            EXPECT_EQ(sprite.animComplete, c.updatesUntilStop && tick >= c.updatesUntilStop)
                << tick;
        }
    }
}

// The parent listens in the capture phase, which is what the third argument true selects.
TEST_F(AnimatedSpriteTest, CompleteIsSentOnlyWhenListenedFor) {
    auto parent = std::make_shared<kit::Sprite>();
    auto sprite = parent->addChild(std::make_shared<AnimatedSprite>(sheet));
    int heardByParent = 0;
    parent->addEventListener(
        "complete", [&](kit::Event&) { ++heardByParent; }, true);
    // With no listener on the sprite itself, the stop sends no event, so even the parent's capture
    // listener hears nothing.
    sprite->showBehavior("once");
    for (int i = 0; i < 5; ++i) sprite->update(100);
    EXPECT_TRUE(sprite->animComplete);
    EXPECT_EQ(heardByParent, 0);

    int heardBySprite = 0;
    sprite->addEventListener("complete", [&](kit::Event&) { ++heardBySprite; });
    // Replaying and stepping 400 ms, past the 333 ms pass, ends the once behaviour in one update.
    sprite->showBehavior("once");
    sprite->update(400);
    EXPECT_EQ(heardBySprite, 1);
    EXPECT_EQ(heardByParent, 1);  // on its way down to the sprite
    // An owner's own forceStop sends nothing.
    sprite->showBehavior("loop");
    sprite->forceStop();
    EXPECT_EQ(heardBySprite, 1);
}

TEST_F(AnimatedSpriteTest, CountingSpritesCountThemselvesPerSheet) {
    // An uncounting sprite creates neither a sprite entry nor an animation entry for the sheet.
    AnimatedSprite shadow(sheet);
    EXPECT_EQ(spriteCount(), -1);
    shadow.showBehaviors({"once"});
    EXPECT_EQ(animCount(), -1);

    // Constructing a counting sprite raises spriteCount, and each showBehaviors call raises
    // animCount, so two calls give 2.
    AnimatedSprite main(sheet, true);
    EXPECT_EQ(spriteCount(), 1);
    main.showBehaviors({"once"});
    main.showBehaviors({"once", "once"});
    EXPECT_EQ(animCount(), 2);
    // destroy lowers both counts by one; a later decreaseSpriteCount leaves the count at 0, not
    // below it.
    main.destroy();
    EXPECT_EQ(animCount(), 1);
    EXPECT_EQ(spriteCount(), 0);
    main.decreaseSpriteCount();
    EXPECT_EQ(spriteCount(), 0);
}

// Two plays give a count of 2; the first forceStop lowers it to 1 and asks for five full
// collections.
TEST_F(AnimatedSpriteTest, ForceStopTwiceLowersTheCountOnce) {
    AnimatedSprite sprite(sheet, true);
    sprite.showBehaviors({"loop"});
    sprite.showBehaviors({"loop"});
    ASSERT_EQ(animCount(), 2);
    const auto before = kit::fullCollectionCount();
    sprite.forceStop();
    EXPECT_EQ(kit::fullCollectionCount() - before, 5u);
    // The second forceStop changes neither the count nor the number of collections.
    sprite.forceStop();
    EXPECT_EQ(animCount(), 1);
    EXPECT_EQ(kit::fullCollectionCount() - before, 5u);
    EXPECT_TRUE(sprite.animComplete);
    EXPECT_TRUE(sprite.behaviorComplete);
}

// The sprite's own count is there, but the entry is missing from the test's view here. Decreasing
// still asks for five collections, creates no entry and removes nothing from the cache.
TEST_F(AnimatedSpriteTest, DecreasingAnAbsentCountStillRequestsTheCollections) {
    AnimatedSprite sprite(sheet, true);
    sprite.showBehavior("once");
    sprite.update(100);
    const auto entries = cache->loadGraphicCache.size();
    const auto before = kit::fullCollectionCount();
    sprite.decreaseAnimCount();
    EXPECT_EQ(kit::fullCollectionCount() - before, 5u);
    EXPECT_EQ(animCount(), -1);
    EXPECT_EQ(cache->loadGraphicCache.size(), entries);
}

// Even an uncounting sprite's stop removes the sheet image from the cache and drops its pixels.
TEST_F(AnimatedSpriteTest, EveryStopGivesTheSheetImageBack) {
    AnimatedSprite shadow(sheet);
    shadow.showBehavior("loop");
    shadow.update(100);
    auto image = sheet->sourceImage;
    ASSERT_TRUE(cached(kImageId));
    shadow.forceStop();
    EXPECT_FALSE(cached(kImageId));
    EXPECT_FALSE(image->hasPixels());
    // Frames already cut stay.
    EXPECT_TRUE(cached(frameKey(3)));
}

// Two counting plays keep animCount at 2 while both run, so the first stop must not free frames
// the second still draws.
TEST_F(AnimatedSpriteTest, TheLastRunningAnimationGivesFramesBackButFrameZero) {
    AnimatedSprite first(sheet, true);
    AnimatedSprite second(sheet, true);
    first.showBehaviors({"once"});
    second.showBehaviors({"once"});
    for (int i = 0; i < 3; ++i) {
        first.update(100);
        second.update(100);
    }
    auto frame5 = sheet->frames[5]->bitmapData;
    ASSERT_TRUE(cached(frameKey(5)));

    first.update(100);  // stops: one animation still runs
    EXPECT_TRUE(first.animComplete);
    EXPECT_EQ(animCount(), 1);
    EXPECT_TRUE(cached(frameKey(5)));

    // The stop that brings the count to 0 removes every cut frame except frame 0 and frees their
    // pixels. Frame 0 stays because each stopped sprite shows it.
    second.update(100);
    EXPECT_EQ(animCount(), 0);
    EXPECT_FALSE(cached(frameKey(3)));
    EXPECT_FALSE(cached(frameKey(5)));
    EXPECT_FALSE(cached(frameKey(8)));
    EXPECT_FALSE(frame5->hasPixels());
    EXPECT_TRUE(cached(frameKey(0)));
    // Both rest on frame 0, whose pixels are still there.
    EXPECT_EQ(shownFrame(first), 0);
    EXPECT_EQ(shownFrame(second), 0);
    EXPECT_TRUE(second.bitmap->bitmapData()->hasPixels());
}

// A sprite that calls keepFrames keeps the sheet's cut frames past the end of every play; repeat
// calls from the same sprite add nothing to frameKeepers.
TEST_F(AnimatedSpriteTest, FramesKeptBetweenPlaysGoWithTheSheetsLastKeepingSprite) {
    auto keeper = std::make_shared<AnimatedSprite>(sheet, true);
    auto other = std::make_shared<AnimatedSprite>(sheet, true);
    keeper->keepFrames();
    keeper->keepFrames();  // counted once
    for (auto& s : {keeper, other}) s->showBehaviors({"once"});
    for (int i = 0; i < 3; ++i) {
        keeper->update(100);
        other->update(100);
    }
    // What a renderer derived from a frame's pixels.
    struct Derived : kit::BitmapData::DerivedCache {};
    auto frame5 = sheet->frames[5]->bitmapData;
    ASSERT_TRUE(frame5);
    // A derived cache is hung on frame 5 to show that keeping a frame keeps the whole BitmapData
    // object, not just a copy of its pixels.
    frame5->setDerivedCache(std::make_unique<Derived>());
    keeper->update(100);
    other->update(100);
    ASSERT_EQ(animCount(), 0) << "both plays are over";
    EXPECT_FALSE(cached(kImageId)) << "the sheet image goes at the stop";
    EXPECT_TRUE(cached(frameKey(5)));
    EXPECT_TRUE(frame5->hasPixels());
    uint64_t version = 0;
    EXPECT_TRUE(dynamic_cast<Derived*>(frame5->derivedCache(version))) << "kept with the frame";

    // A second play shows the kept frames: nothing is cut again.
    keeper->showBehaviors({"once"});
    for (int i = 0; i < 2; ++i) keeper->update(100);
    // After two ticks the keeper shows frame 5, which is still the same cached object, and the
    // sheet image was not reloaded to cut it.
    EXPECT_EQ(cache->loadGraphicCache.at(frameKey(5)), frame5);
    EXPECT_FALSE(cached(kImageId));
    for (int i = 0; i < 2; ++i) keeper->update(100);
    ASSERT_TRUE(keeper->animComplete);

    // Another sprite going leaves them; the keeping sprite going gives them back.
    other->destroy();
    EXPECT_TRUE(frame5->hasPixels());
    keeper->destroy();
    EXPECT_FALSE(cached(frameKey(5)));
    EXPECT_FALSE(frame5->hasPixels());
    EXPECT_EQ(settings->frameKeepers[sheet->name], 0);
}

// The keeper's destroy alone does not free frames while another counted animation of the sheet
// still runs; the running one's later stop does.
TEST_F(AnimatedSpriteTest, KeptFramesOutliveTheKeeperWhileAnotherAnimationOfTheSheetRuns) {
    auto keeper = std::make_shared<AnimatedSprite>(sheet, true);
    auto player = std::make_shared<AnimatedSprite>(sheet, true);
    keeper->keepFrames();
    keeper->showBehaviors({"once"});
    player->showBehaviors({"loop"});
    for (int i = 0; i < 4; ++i) {
        keeper->update(100);
        player->update(100);
    }
    ASSERT_TRUE(keeper->animComplete);
    ASSERT_EQ(animCount(), 1);
    ASSERT_TRUE(cached(frameKey(3)));

    keeper->destroy();
    EXPECT_TRUE(cached(frameKey(3))) << "still playing";
    player->forceStop();
    EXPECT_FALSE(cached(frameKey(3))) << "no keeper left: the stop gives them back";
}

TEST_F(AnimatedSpriteTest, TheSheetsLastCountingSpriteDisposesWhatItShows) {
    // The shadow plays its own copy of the sheet, so it shows a frame 0 of its own.
    AnimatedSprite shadow(freshSheet());
    AnimatedSprite main(sheet, true);
    for (AnimatedSprite* s : {&shadow, &main}) {
        s->showBehaviors({"once"});
        s->drawFrame(0);
    }
    auto mainShown = main.bitmap->bitmapData();
    auto shadowBitmap = shadow.bitmap;
    auto shadowShown = shadowBitmap->bitmapData();
    ASSERT_NE(mainShown, shadowShown);
    // main is the sheet's last counting sprite, so its destroy frees the pixels it shows and drops
    // its bitmap, while the shadow's pixels stay.
    main.destroy();
    EXPECT_EQ(main.bitmap, nullptr);
    EXPECT_FALSE(mainShown->hasPixels());
    EXPECT_EQ(spriteCount(), 0);
    EXPECT_TRUE(shadowShown->hasPixels());
    // With the count at 0, the shadow's pixels go too.
    shadow.destroy();
    EXPECT_EQ(shadow.bitmap, nullptr);
    EXPECT_EQ(shadowBitmap->bitmapData(), nullptr);
    EXPECT_FALSE(shadowShown->hasPixels());
    // Used after destroy: nothing happens.
    main.update(100);
    main.drawFrame(0);
    shadow.showBehavior("once");
    shadow.update(100);
    EXPECT_EQ(shadowBitmap->bitmapData(), nullptr);
}

TEST_F(AnimatedSpriteTest, DestroyKeepsPixelsWhileCountingSpritesRemain) {
    // Destroyed before any counting sprite of the sheet exists, this sprite keeps its bitmap and
    // pixels.
    AnimatedSprite uncounted(sheet);
    uncounted.showBehavior("once");
    uncounted.update(100);
    uncounted.destroy();
    ASSERT_TRUE(uncounted.bitmap);
    EXPECT_TRUE(uncounted.bitmap->bitmapData()->hasPixels());

    AnimatedSprite one(sheet, true);
    AnimatedSprite two(sheet, true);
    one.showBehavior("once");
    one.update(100);
    // With two counting sprites, destroying one leaves spriteCount at 1, so its pixels are kept.
    one.destroy();
    ASSERT_TRUE(one.bitmap);
    EXPECT_TRUE(one.bitmap->bitmapData()->hasPixels());
    EXPECT_EQ(spriteCount(), 1);
}

TEST_F(AnimatedSpriteTest, AReplacedSheetIsPlayedFromFreshFrames) {
    AnimatedSprite sprite(sheet, true);
    sprite.showBehaviors({"once"});
    for (int i = 0; i < 4; ++i) sprite.update(100);
    ASSERT_TRUE(sprite.animComplete);
    auto next = freshSheet();
    // Swapping spriteSheet directly and replaying draws from the new sheet: the first tick cuts
    // one frame of it, and its pixels carry strip frame 3's color.
    sprite.spriteSheet = next;
    sprite.showBehaviors({"once"});
    EXPECT_FALSE(sprite.animComplete);
    sprite.update(100);
    EXPECT_EQ(shownFrame(sprite), 3);
    EXPECT_EQ(next->numCachedFrames, 1);
    EXPECT_EQ(sprite.bitmap->bitmapData()->getPixel32(0, 0), sheettest::stripColor(3));
}

TEST_F(AnimatedSpriteTest, FlippingTwiceRestoresTheContainer) {
    AnimatedSprite sprite(sheet);
    sprite.showBehavior("once");
    sprite.drawFrame(0);
    sprite.bitmapContainer->setX(7);
    // Flipping sets dir, mirrors the container with scaleX -1 and moves x by 4 plus twice the
    // argument (4 with 0, 4 + 10 with 5). The second flip takes the same amount back.
    sprite.flipHorizontal(0);
    EXPECT_TRUE(sprite.dir);
    EXPECT_EQ(sprite.bitmapContainer->scaleX(), -1);
    EXPECT_EQ(sprite.bitmapContainer->x(), 7 + 4);
    sprite.flipHorizontal(0);
    EXPECT_FALSE(sprite.dir);
    EXPECT_EQ(sprite.bitmapContainer->scaleX(), 1);
    EXPECT_EQ(sprite.bitmapContainer->x(), 7);

    sprite.flipHorizontal(5);
    EXPECT_EQ(sprite.bitmapContainer->x(), 7 + 4 + 10);
    sprite.flipHorizontal(5);
    EXPECT_EQ(sprite.bitmapContainer->x(), 7);
}

TEST_F(AnimatedSpriteTest, FrameDataIsReachedThroughTheCurrentBehaviour) {
    AnimatedSprite sprite(sheet);
    // getFrameData gives nullptr with no behaviour or an index outside its ten frames; otherwise
    // it points into the behaviour's frameData.
    EXPECT_EQ(sprite.getFrameData(0), nullptr);
    sprite.showBehavior("loop");
    ASSERT_NE(sprite.getFrameData(9), nullptr);
    EXPECT_FALSE(sprite.getFrameData(9)->has_value());
    EXPECT_EQ(sprite.getFrameData(10), nullptr);
    EXPECT_EQ(sprite.getFrameData(-1), nullptr);
    *sprite.getFrameData(2) = std::string("splash");
    EXPECT_EQ(std::any_cast<std::string>(sheet->behaviors.at("loop")->frameData[2]), "splash");
}

// hasLoops is never cleared: once a list of several names has run down, a lone once
// behaviour repeats its pass without end and a bounce keeps going backward.
TEST_F(AnimatedSpriteTest, PassCountsOutliveTheListThatSetThem) {
    AnimatedSprite sprite(sheet);
    sprite.showBehaviors({"once", "once"});
    for (int i = 0; i < 8; ++i) sprite.update(100);
    ASSERT_TRUE(sprite.animComplete);
    ASSERT_EQ(sprite.numLoops, 0);

    // The single once behaviour inherits hasLoops from the list, so instead of stopping it starts
    // new passes; 20 ticks end the fifth 4-tick pass.
    sprite.showBehavior("once");
    for (int i = 0; i < 20; ++i) sprite.update(100);
    EXPECT_FALSE(sprite.animComplete);
    EXPECT_EQ(shownFrame(sprite), 0);  // tick 20 ends the fifth pass, past the list

    sprite.showBehavior("bounce");
    std::vector<int> shown;
    for (int i = 0; i < 12; ++i) {
        sprite.update(100);
        shown.push_back(shownFrame(sprite));
    }
    EXPECT_FALSE(sprite.animComplete);
    // The bounce goes 3, 5, 8 forward, then down to 1; after that it jumps back to 7 rather than
    // ending at 0.
    EXPECT_EQ(shown, (std::vector<int>{3, 5, 8, 7, 6, 4, 1, 7, 6, 4, 1, 7}));
}

TEST_F(AnimatedSpriteTest, ExtremeTimesDoNotBreakTheAnimation) {
    AnimatedSprite looping(sheet);
    looping.showBehavior("loop");
    // Two max-size steps and one large negative step must leave a valid sheet frame shown.
    looping.update(INT32_MAX);
    looping.update(INT32_MAX);
    looping.update(-INT32_MAX);
    EXPECT_GE(shownFrame(looping), 0);

    AnimatedSprite counted(sheet);
    counted.showBehaviors({"once", "once"});
    // A single huge step during a two-name list ends at frame 0 without ending the play.
    counted.update(INT32_MAX);
    EXPECT_EQ(shownFrame(counted), 0);
    EXPECT_FALSE(counted.animComplete);

    // A pass of 1 ms puts a large step back far outside the int range once it is turned into
    // a frame index; on the backward pass the index is then mirrored.
    const auto quick = sheettest::parseSheet(description(behaviorElement("quick", "-1", "10000")));
    // Both INT32_MIN and -INT32_MAX, one above it, are tried as the backward step.
    for (int backStep : {-INT32_MAX, INT32_MIN}) {
        AnimatedSprite bouncing(quick);
        bouncing.showBehavior("quick");
        bouncing.update(1);  // the forward pass ends
        bouncing.update(backStep);
        EXPECT_GE(shownFrame(bouncing), 0);
        EXPECT_FALSE(bouncing.animComplete);
        bouncing.update(INT32_MAX);
        EXPECT_GE(shownFrame(bouncing), 0);
    }
}

}  // namespace
