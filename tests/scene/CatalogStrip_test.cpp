// The catalog strip: the band, the tiles in catalog order, presses passed up as
// "onObjectDown", and the row scrolled only while an arrow is held.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixtures.h"
#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/Catalog.h"
#include "foundation/Corvane_Event.h"
#include "kit/display/Sprite.h"
#include "kit/events/PointerEvents.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"
#include "kit/stage/Multitouch.h"
#include "scene/ObjectsScroller.h"
#include "scene/PressPoint.h"
#include "scene/ScrollerObject.h"
#include "scene/ToolBar.h"

namespace {

using scenetest::catalogEntry;
using scenetest::SceneTest;
using wavelorn::Catalog;
using wavelorn::Corvane_Event;
using wavelorn::ObjectConfig;
using wavelorn::ObjectsScroller;
using wavelorn::PressPoint;
using wavelorn::ScrollerObject;
using wavelorn::ToolBar;

// The event type under which a press is relayed at each level: tile, row and toolbar.
const std::string kDown = wavelorn::AppEventType::ON_OBJECT_DOWN;

// One "onObjectDown" as heard on one level of the strip.
struct Heard {
    // Address of the event object, kept only to tell whether two levels heard the same event.
    const kit::Event* event;
    kit::DisplayObject* tile;
    PressPoint press;
};

// Fixture for the strip: builds toolbars the way the scene does, and records, locates and measures
// what the tests press.
class StripTest : public SceneTest {
  protected:
    // The strip as the scene builds it: reset, filled, sized, at y 10 on the stage.
    std::shared_ptr<ToolBar> strip(const std::vector<ObjectConfig>& entries = Catalog::objects()) {
        // Added to the stage root first, then reset, filled from entries, given width 1024 and put
        // at y 10.
        auto toolbar = kit::make<ToolBar>();
        kit::Lib::current()->addChild(toolbar);
        toolbar->reset();
        toolbar->addObjects(entries);
        toolbar->setWidth(1024);
        toolbar->setY(10);
        return toolbar;
    }

    // Listens for kDown on level and logs each event, which must be a Corvane_Event with two
    // params, the pressed tile as shared_ptr<DisplayObject> and a PressPoint. A wrong type throws
    // from dynamic_cast or any_cast; a wrong count fails the ASSERT, which returns only from the
    // listener.
    static void record(kit::EventDispatcher& level, std::vector<Heard>& log) {
        level.addEventListener(kDown, [&log](kit::Event& e) {
            auto& event = dynamic_cast<Corvane_Event&>(e);
            ASSERT_EQ(event.params.size(), 2u);
            auto tile = std::any_cast<std::shared_ptr<kit::DisplayObject>>(event.params[0]);
            log.push_back({&e, tile.get(), std::any_cast<PressPoint>(event.params[1])});
        });
    }

    // Centre of o's bounds in stage coordinates, from boundsIn(nullptr); the point the tests
    // press.
    static kit::Point centreOf(const kit::DisplayObject& o) {
        auto box = o.boundsIn(nullptr);
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    // The row's scroll position is the x of objectsContainer.
    static double rowX(const ToolBar& t) { return t.objectsScroller->objectsContainer->x(); }
    // At rest the row starts 5 px right of the left arrow's right edge.
    static double restX(const ObjectsScroller& row) {
        return row.arrowLeft->x() + row.arrowLeft->width() + 5;
    }
    // True while anything of the row's hold is still registered.
    static bool holdRegistered(const ObjectsScroller& row) {
        // Any listener of these types on the stage counts, not only the row's, so false means the
        // stage has none at all.
        kit::Stage* stage = kit::Lib::stage();
        for (const char* type :
             {kit::Event::ENTER_FRAME, kit::MouseEvent::MOUSE_UP, kit::TouchEvent::TOUCH_END}) {
            if (stage->hasEventListener(type)) return true;
        }
        return row.hasEventListener(kit::MouseEvent::MOUSE_OUT) ||
               row.hasEventListener(kit::TouchEvent::TOUCH_OUT);
    }
};

class TouchStripTest : public StripTest {
  protected:
    // Sets SceneTest's touch flag for the tests that press with fingers.
    TouchStripTest() { touch = true; }
};

TEST_F(StripTest, BandArrowsAndOneTilePerEntryInCatalogOrder) {
    const auto entries = Catalog::objects();
    auto toolbar = strip(entries);
    const ObjectsScroller& row = *toolbar->objectsScroller;

    EXPECT_EQ(toolbar->name(), "toolbar");
    ASSERT_EQ(toolbar->numChildren(), 2);
    // bg is static, reached through ToolBar rather than held per toolbar; reset replaces it.
    EXPECT_EQ(toolbar->getChildAt(0), ToolBar::bg);
    EXPECT_EQ(toolbar->getChildByName("bg"), ToolBar::bg);
    EXPECT_EQ(toolbar->getChildAt(1), toolbar->objectsScroller);
    EXPECT_EQ(ToolBar::bg->y(), 0);
    EXPECT_EQ(ToolBar::bg->width(), 1024);
    EXPECT_EQ(ToolBar::bg->height(), 85);

    EXPECT_EQ(row.name(), "objectScroller");
    ASSERT_EQ(row.numChildren(), 3);
    EXPECT_EQ(row.getChildAt(0), row.objectsContainer);
    EXPECT_EQ(row.getChildAt(1), row.arrowLeft);
    EXPECT_EQ(row.getChildAt(2), row.arrowRight);
    EXPECT_EQ(row.arrowLeft->name(), "arrowLeft");
    EXPECT_EQ(row.arrowRight->name(), "arrowRight");
    EXPECT_GT(row.arrowLeft->width(), 0);
    EXPECT_EQ(row.arrowLeft->x(), 0);
    // Both arrows stand 5 px above the row; the right one ends flush with the 1024 px width.
    EXPECT_EQ(row.arrowLeft->y(), -5);
    EXPECT_EQ(row.arrowRight->y(), -5);
    EXPECT_EQ(row.arrowRight->x(), 1024 - row.arrowRight->width());
    EXPECT_EQ(rowX(*toolbar), restX(row));

    ASSERT_EQ(toolbar->objects.size(), entries.size());
    ASSERT_EQ(row.objectsContainer->numChildren(), static_cast<int>(entries.size()));
    // Tiles are laid from 0 in catalog order, each width + 5 after the one before; startX ends one
    // gap past the last tile, where a next tile would go.
    double x = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        const auto& tile = toolbar->objects[i];
        EXPECT_EQ(row.objectsContainer->getChildAt(static_cast<int>(i)), tile);
        EXPECT_EQ(tile->config, entries[i]);
        ASSERT_TRUE(tile->bmp->bitmapData()) << "every entry has its icon";
        // Tiles share the BitmapData held in Assets::cachedBitmapData under the entry's iconPath
        // rather than copies.
        EXPECT_EQ(tile->bmp->bitmapData(),
                  wavelorn::Assets::cachedBitmapData.at(entries[i].iconPath))
            << "icons are the asset cache's shared copies";
        // 5 px of plate on each side of the icon, which sits at x 5.
        EXPECT_EQ(tile->width(), tile->bmp->width() + 10);
        EXPECT_EQ(tile->x(), x);
        EXPECT_EQ(tile->y(), 5);
        x += tile->width() + 5;
    }
    EXPECT_EQ(row.startX, x);
}

struct IconCase {
    int width, height;
    double iconY;
    double tileHeight;
};

TEST_F(StripTest, IconsSitInTheMiddleOfTheirPlate) {
    const std::string icon = "assets/images/icon_crab.png";
    // The cases follow one pattern: a 75 px plate, the icon at half the spare height with halves
    // rounded up (40 high: 17.5 → 18) but at least at y 3, and a plate height of the larger of 75
    // and y + icon height (80 high: 83).
    for (const IconCase& c :
         {IconCase{30, 40, 18, 75}, IconCase{50, 69, 3, 75}, IconCase{50, 70, 3, 75},
          IconCase{50, 71, 3, 75}, IconCase{50, 72, 3, 75}, IconCase{50, 73, 3, 76},
          IconCase{64, 80, 3, 83}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Writes a one-colour PNG of the case's size at the icon path for this iteration.
        scenetest::TempAssets assets;
        assets.writePng(icon, c.width, c.height, {{0, 0, c.width, c.height, 0xFF2060A0}});
        ObjectConfig entry = catalogEntry("Crab");
        entry.iconPath = icon;
        // A tile made on its own, outside any toolbar.
        auto tile = kit::make<ScrollerObject>(entry);
        EXPECT_EQ(tile->bmp->x(), 5);
        EXPECT_EQ(tile->bmp->y(), c.iconY);
        EXPECT_EQ(tile->width(), c.width + 10);
        EXPECT_EQ(tile->height(), c.tileHeight);
    }
}

// Presses on the tile reach the toolbar as three separate events with one payload.
void checkRelay(const std::vector<Heard>& tile, const std::vector<Heard>& row,
                const std::vector<Heard>& bar, const ScrollerObject& pressed, PressPoint where) {
    ASSERT_EQ(tile.size(), 1u);
    ASSERT_EQ(row.size(), 1u);
    ASSERT_EQ(bar.size(), 1u);
    // Each level dispatches an event object of its own rather than one event bubbling up, while
    // the tile and the press point stay the same.
    EXPECT_NE(tile[0].event, row[0].event);
    EXPECT_NE(row[0].event, bar[0].event);
    for (const auto* level : {&tile, &row, &bar}) {
        EXPECT_EQ((*level)[0].tile, &pressed);
        EXPECT_EQ((*level)[0].press.stageX, where.stageX);
        EXPECT_EQ((*level)[0].press.stageY, where.stageY);
        EXPECT_EQ((*level)[0].press.touchPointID, where.touchPointID);
    }
}

TEST_F(StripTest, MousePressOnATileReachesTheToolbarWithTouchIdZero) {
    auto toolbar = strip();
    auto& tile = *toolbar->objects[2];
    std::vector<Heard> onTile, onRow, onBar;
    record(tile, onTile);
    record(*toolbar->objectsScroller, onRow);
    record(*toolbar, onBar);

    const kit::Point at = centreOf(tile);
    kit::Lib::input().mouseDown(at.x, at.y);
    kit::Lib::input().mouseUp(at.x, at.y);
    // A mouse press is reported at the pressed point with touch point 0.
    checkRelay(onTile, onRow, onBar, tile, {at.x, at.y, 0});
}

TEST_F(TouchStripTest, SecondFingerOnATileReportsItsTouchId) {
    auto toolbar = strip();
    auto& tile = *toolbar->objects[4];
    std::vector<Heard> onTile, onRow, onBar;
    record(tile, onTile);
    record(*toolbar->objectsScroller, onRow);
    record(*toolbar, onBar);

    // The raw ids 100 and 101 are not what the press reports: the second finger reaches the tile
    // as touch point 1.
    kit::Lib::input().touchBegin(100, 500, 500);  // the primary finger, on the picture
    const kit::Point at = centreOf(tile);
    kit::Lib::input().touchBegin(101, at.x, at.y);
    checkRelay(onTile, onRow, onBar, tile, {at.x, at.y, 1});
    // A touch press leaves the kit in TOUCH_POINT input mode.
    EXPECT_EQ(kit::Multitouch::inputMode(), kit::MultitouchInputMode::TOUCH_POINT);
}

TEST_F(StripTest, TileWithoutImageOrSheetIsShownButIgnoresPresses) {
    struct Case {
        std::string assetPath;
        bool sheetKey;
        std::string sheet;
        bool live;
    };
    // An empty assetPath with no sheet key, or a sheet key with an empty path, gives a tile that
    // ignores presses; an image or a sheet path makes it live. Every tile still shows its icon.
    for (const Case& c : {Case{"", false, "", false}, Case{"", true, "", false},
                          Case{"assets/images/object_rock.png", false, "", true},
                          Case{"", true, "spritesheets/object_crab.xml", true}}) {
        SCOPED_TRACE(c.assetPath + "|" + c.sheet + (c.sheetKey ? "" : " (no key)"));
        ObjectConfig entry = catalogEntry("Crab");
        entry.assetPath = c.assetPath;
        // Cleared to no key first, so the catalog entry's own sheet does not carry into the cases
        // that have none.
        entry.spriteSheetPath = wavelorn::OptionalKey<std::string>();
        if (c.sheetKey) entry.spriteSheetPath = c.sheet;
        auto tile = kit::Lib::current()->addChild(kit::make<ScrollerObject>(entry));
        int heard = 0;
        tile->addEventListener(kDown, [&](kit::Event&) { ++heard; });
        EXPECT_GT(tile->bmp->width(), 0);
        const kit::Point at = centreOf(*tile);
        kit::Lib::input().mouseDown(at.x, at.y);
        kit::Lib::input().mouseUp(at.x, at.y);
        EXPECT_EQ(heard, c.live ? 1 : 0);
        // Every case's tile sits at the same spot, so it is removed before the next case presses
        // there.
        kit::Lib::current()->removeChild(tile);
    }
}

TEST_F(StripTest, DestroyedTileLeavesTheSharedIconToItsOtherHolders) {
    auto toolbar = strip();
    auto tile = toolbar->objects[0];
    auto twin = kit::make<ScrollerObject>(tile->config);
    auto icon = tile->bmp->bitmapData();
    ASSERT_EQ(twin->bmp->bitmapData(), icon);

    // destroy unparents the tile and drops its bmp, but must leave the cached image with its
    // pixels for other tiles.
    tile->destroy();
    EXPECT_EQ(tile->parent(), nullptr);
    EXPECT_EQ(tile->bmp, nullptr);
    EXPECT_TRUE(icon->hasPixels()) << "the asset cache's image is not disposed";
    EXPECT_EQ(wavelorn::Assets::cachedBitmapData.at(tile->config.iconPath), icon);
    EXPECT_GT(twin->width(), 10) << "another tile of the same icon still shows it";
}

TEST_F(StripTest, HoldingRightScrollsToTheEndAndHoldingLeftComesBackToRest) {
    auto toolbar = strip();
    ObjectsScroller& row = *toolbar->objectsScroller;
    const double rest = rowX(*toolbar);

    const kit::Point left = centreOf(*row.arrowLeft);
    kit::Lib::input().mouseDown(left.x, left.y);
    // Held at rest, the left arrow moves nothing: the row cannot go right of rest.
    step(3);
    EXPECT_EQ(rowX(*toolbar), rest) << "at rest the left arrow moves nothing";
    kit::Lib::input().mouseUp(left.x, left.y);

    const kit::Point right = centreOf(*row.arrowRight);
    kit::Lib::input().mouseDown(right.x, right.y);
    step();
    // Each held frame moves the row 30 px, the value of speed.
    EXPECT_EQ(rowX(*toolbar), rest - 30);
    EXPECT_EQ(row.speed, 30);
    int frames = 1;
    // Steps until the row's right end no longer passes the right arrow; 1000 frames bound the
    // loop.
    while (rowX(*toolbar) + row.objectsContainer->width() > row.arrowRight->x() && frames < 1000) {
        step();
        ++frames;
    }
    const double end = rowX(*toolbar);
    // frames counts every step taken, so the end is exactly rest − 30 · frames.
    EXPECT_EQ(end, rest - 30 * frames);
    EXPECT_GT(end + row.objectsContainer->width(), row.arrowRight->x() - 30)
        << "the last step carries the end past the arrow by less than one step";
    step(5);
    EXPECT_EQ(rowX(*toolbar), end) << "held at the end, the row stays";
    kit::Lib::input().mouseUp(right.x, right.y);

    kit::Lib::input().mouseDown(left.x, left.y);
    // frames + 5 steps is more than the way back, and landing exactly on rest shows the left
    // scroll stops there instead of overshooting.
    step(frames + 5);
    EXPECT_EQ(rowX(*toolbar), rest) << "every step is 30, so the row lands exactly at rest";
    kit::Lib::input().mouseUp(left.x, left.y);
    // Release removes every listener of the hold.
    EXPECT_FALSE(holdRegistered(row));
}

TEST_F(StripTest, ShortRowDoesNotScroll) {
    const auto all = Catalog::objects();
    // Three tiles fit between the arrows, so the right arrow has nothing to scroll.
    auto toolbar = strip({all.begin(), all.begin() + 3});
    ObjectsScroller& row = *toolbar->objectsScroller;
    const double rest = rowX(*toolbar);
    const kit::Point right = centreOf(*row.arrowRight);
    kit::Lib::input().mouseDown(right.x, right.y);
    step(4);
    EXPECT_EQ(rowX(*toolbar), rest);
    kit::Lib::input().mouseUp(right.x, right.y);
}

TEST_F(StripTest, ReleaseAnywhereOrSlidingOffTheArrowStopsTheRow) {
    auto toolbar = strip();
    ObjectsScroller& row = *toolbar->objectsScroller;
    const kit::Point right = centreOf(*row.arrowRight);

    // Released far from the arrow.
    kit::Lib::input().mouseDown(right.x, right.y);
    step(2);
    // A 1 px move that stays on the arrow, then a release far away: the stage's mouse up ends the
    // hold.
    kit::Lib::input().mouseMove(right.x, right.y + 1);
    kit::Lib::input().mouseUp(500, 600);
    const double afterRelease = rowX(*toolbar);
    step(3);
    EXPECT_EQ(rowX(*toolbar), afterRelease);
    EXPECT_FALSE(holdRegistered(row));

    // Slid off the arrow onto the picture with the button still down.
    kit::Lib::input().mouseDown(right.x, right.y);
    step(2);
    // Leaving the arrow with the button still down stops the row and removes the hold's listeners.
    kit::Lib::input().mouseMove(right.x, 400);
    const double afterSlide = rowX(*toolbar);
    step(3);
    EXPECT_EQ(rowX(*toolbar), afterSlide);
    EXPECT_FALSE(holdRegistered(row));
    kit::Lib::input().mouseUp(right.x, 400);
}

TEST_F(StripTest, SecondPressWhileScrollingStartsNothingNewAndOneStopEndsIt) {
    auto toolbar = strip();
    ObjectsScroller& row = *toolbar->objectsScroller;
    const kit::Point right = centreOf(*row.arrowRight);
    kit::Lib::input().mouseDown(right.x, right.y);
    // A second MOUSE_DOWN sent straight to the held arrow must not start a second scroll.
    kit::MouseEvent again(kit::MouseEvent::MOUSE_DOWN, true, false, 0, 0, right.x, right.y);
    row.arrowRight->dispatchEvent(again);
    const double before = rowX(*toolbar);
    step();
    EXPECT_EQ(rowX(*toolbar), before - 30) << "one step per frame, not two";

    // One release ends the whole hold, leaving no listener from the second press.
    kit::Lib::input().mouseUp(right.x, right.y);
    EXPECT_FALSE(holdRegistered(row));
    const double stopped = rowX(*toolbar);
    step(3);
    EXPECT_EQ(rowX(*toolbar), stopped);
}

TEST_F(TouchStripTest, LiftingTheFingerThatHoldsTheArrowStopsTheRow) {
    auto toolbar = strip();
    ObjectsScroller& row = *toolbar->objectsScroller;
    const kit::Point right = centreOf(*row.arrowRight);

    kit::Lib::input().touchBegin(1, 500, 500);          // primary, on the picture
    kit::Lib::input().touchBegin(2, right.x, right.y);  // touch 1 holds the arrow
    kit::Lib::input().touchBegin(3, 600, 600);          // touch 2, elsewhere
    const double rest = rowX(*toolbar);
    step(2);
    const double moved = rowX(*toolbar);
    // Two frames of 30 px.
    EXPECT_EQ(moved, rest - 60);
    // Lifting the third finger, which does not hold the arrow, leaves the row scrolling.
    kit::Lib::input().touchEnd(3, 600, 600);
    step();
    EXPECT_EQ(rowX(*toolbar), moved - 30) << "another finger's lift changes nothing";

    // The holding finger's lift on the stage, even without the out event that the kit raises
    // as well, ends the scrolling.
    kit::TouchEvent lift(kit::TouchEvent::TOUCH_END, true, false, 1, 0, 0, right.x, right.y);
    kit::Lib::stage()->dispatchEvent(lift);
    EXPECT_FALSE(holdRegistered(row));
    const double stopped = rowX(*toolbar);
    step(3);
    EXPECT_EQ(rowX(*toolbar), stopped);
    kit::Lib::input().touchEnd(2, right.x, right.y);
    kit::Lib::input().touchEnd(1, 500, 500);
}

TEST_F(TouchStripTest, LiftingThePrimaryFingerElsewhereStopsTheRowToo) {
    auto toolbar = strip();
    ObjectsScroller& row = *toolbar->objectsScroller;
    const kit::Point right = centreOf(*row.arrowRight);
    kit::Lib::input().touchBegin(1, 500, 500);
    kit::Lib::input().touchBegin(2, right.x, right.y);
    step(2);
    kit::Lib::input().touchEnd(1, 500, 500);  // raises the stage's "mouseUp"
    // The primary's lift ends the hold while the holding finger is still on the arrow.
    EXPECT_FALSE(holdRegistered(row));
    const double stopped = rowX(*toolbar);
    step(2);
    EXPECT_EQ(rowX(*toolbar), stopped);
    kit::Lib::input().touchEnd(2, right.x, right.y);
}

// Removing the toolbar mid-hold must unregister the stage listeners, and once the toolbar goes the
// row is freed, so nothing on the stage kept it alive.
TEST_F(TouchStripTest, RowLeavingTheStageWhileScrollingLeavesNothingOnTheStage) {
    auto toolbar = strip();
    std::weak_ptr<ObjectsScroller> row = toolbar->objectsScroller;
    const kit::Point right = centreOf(*row.lock()->arrowRight);
    kit::Lib::input().touchBegin(1, right.x, right.y);
    step();
    ASSERT_TRUE(holdRegistered(*row.lock()));

    kit::Lib::current()->removeChild(toolbar);
    EXPECT_FALSE(holdRegistered(*row.lock()));
    toolbar.reset();
    EXPECT_TRUE(row.expired());
    // The finger lifts and a frame runs after the row is gone.
    kit::Lib::input().touchEnd(1, right.x, right.y);
    step();
}

TEST_F(StripTest, NewWidthRedrawsTheBandAndMovesOnlyTheRightArrow) {
    auto toolbar = strip();
    ObjectsScroller& row = *toolbar->objectsScroller;
    const kit::Point right = centreOf(*row.arrowRight);
    kit::Lib::input().mouseDown(right.x, right.y);
    step(2);
    kit::Lib::input().mouseUp(right.x, right.y);
    const double scrolled = rowX(*toolbar);
    const double leftX = row.arrowLeft->x();

    // setWidth while scrolled: the band is redrawn at 800 with one child, not a second drawing,
    // the right arrow moves to the new edge, and the left arrow and the scroll stay.
    toolbar->setWidth(800);
    EXPECT_EQ(ToolBar::bg->numChildren(), 1);
    EXPECT_EQ(ToolBar::bg->width(), 800);
    EXPECT_EQ(ToolBar::bg->height(), 85);
    EXPECT_EQ(row.arrowRight->x(), 800 - row.arrowRight->width());
    EXPECT_EQ(row.arrowLeft->x(), leftX);
    EXPECT_EQ(rowX(*toolbar), scrolled);
}

TEST_F(StripTest, ResetStartsAnEmptyRowAtRestAndDropsTheOldTiles) {
    auto toolbar = strip();
    auto oldRow = toolbar->objectsScroller;
    auto oldTile = toolbar->objects[0];
    auto oldBand = ToolBar::bg;
    std::vector<Heard> heard;
    record(*toolbar, heard);

    // reset builds a new row and a new band, empties objects and leaves the toolbar with its two
    // children.
    toolbar->reset();
    EXPECT_NE(toolbar->objectsScroller, oldRow);
    EXPECT_NE(ToolBar::bg, oldBand);
    EXPECT_EQ(toolbar->numChildren(), 2);
    EXPECT_TRUE(toolbar->objects.empty());
    EXPECT_EQ(toolbar->objectsScroller->startX, 0);
    EXPECT_EQ(toolbar->objectsScroller->objectsContainer->numChildren(), 0);

    kit::MouseEvent press(kit::MouseEvent::MOUSE_DOWN);
    // Calling onDown of a tile from before the reset reaches nothing on the toolbar.
    oldTile->onDown(press);
    EXPECT_TRUE(heard.empty()) << "a dropped tile no longer reaches the toolbar";

    const auto all = Catalog::objects();
    toolbar->addObjects({all.begin(), all.begin() + 5});
    // A refilled row starts at rest.
    EXPECT_EQ(rowX(*toolbar), restX(*toolbar->objectsScroller));
}

TEST_F(StripTest, TilesHandedOverAgainAreLaidOnAndRelayEachPressOnce) {
    const auto all = Catalog::objects();
    auto toolbar = strip({all.begin(), all.begin() + 2});
    const double firstEnd = toolbar->objectsScroller->startX;
    // A second addObjects appends to the tiles already there.
    toolbar->addObjects({all[2]});
    ASSERT_EQ(toolbar->objects.size(), 3u);
    // The whole list is laid out again after the last tile laid.
    EXPECT_EQ(toolbar->objects[0]->x(), firstEnd);

    std::vector<Heard> heard;
    record(*toolbar, heard);
    kit::MouseEvent press(kit::MouseEvent::MOUSE_DOWN);
    // One press is relayed once, however many times the tiles were laid out.
    toolbar->objects[0]->onDown(press);
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
