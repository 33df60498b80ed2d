/*
 * Tests the display tree: reparenting, change stamps, bounds under scaling, coordinate mapping and
 * hit testing through mirrored ancestors, and events. The stage tests cover added and removed
 * events while handlers reshape the tree during dispatch. The event tests cover capture and
 * bubbling along a path fixed when dispatch starts. Objects come from make<T>() as shared_ptr, and
 * parent() returns a plain pointer that is compared with get().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"

using namespace kit;

namespace {

// The rectangle is drawn at the shape's local origin, so in parent space it covers x..x+w and
// y..y+h until the shape is scaled.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = make<Shape>();
    s->graphics().beginFill(0xFF0000, 1);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

}  // namespace

TEST(Tree, AddChildMovesToTopAndLeavesTheOldParent) {
    auto a = make<Sprite>(), b = make<Sprite>();
    auto c1 = make<Sprite>(), c2 = make<Sprite>();
    a->addChild(c1);
    a->addChild(c2);
    // Adding c1 again to its own parent moves it from index 0 to the top index 1, and the count
    // stays at two.
    a->addChild(c1);  // same parent: to the top
    EXPECT_EQ(a->getChildAt(1), c1);
    b->addChild(c1);
    EXPECT_EQ(a->numChildren(), 1);
    EXPECT_EQ(c1->parent(), b.get());
    // addChildAt with index 0 takes c1 back from b and puts it below c2.
    a->addChildAt(c1, 0);
    EXPECT_EQ(a->getChildAt(0), c1);
    EXPECT_EQ(b->numChildren(), 0);
}

// Renderers that keep what they drew look only below objects whose change stamp moved: every
// change that can show must reach the changed object and each ancestor, and nothing else.
TEST(Tree, ChangesThatCanShowStampTheObjectAndItsAncestors) {
    auto root = make<Sprite>(), holder = make<Sprite>(), other = make<Sprite>();
    auto shape = box(0, 0, 4, 4);
    auto picture = make<Bitmap>(make<BitmapData>(2, 2));
    root->addChild(holder);
    root->addChild(other);
    holder->addChild(shape);
    holder->addChild(picture);
    auto elsewhere = make<Sprite>();

    // `changed` is the deepest object that must be stamped; the check climbs parent() from it to
    // the root, so every ancestor is checked too.
    struct Change {
        const char* what;
        DisplayObject* changed;
        std::function<void()> apply;
    } changes[] = {
        {"x", shape.get(), [&] { shape->setX(3); }},
        {"y", shape.get(), [&] { shape->setY(3); }},
        {"scaleX", shape.get(), [&] { shape->setScaleX(2); }},
        {"scaleY", shape.get(), [&] { shape->setScaleY(2); }},
        {"width", shape.get(), [&] { shape->setWidth(5); }},
        {"height", shape.get(), [&] { shape->setHeight(5); }},
        {"alpha", shape.get(), [&] { shape->setAlpha(0.5); }},
        {"visible", shape.get(), [&] { shape->setVisible(false); }},
        {"colour", shape.get(), [&] { shape->setColorTransform(ColorTransform(0, 0, 0, 1)); }},
        {"graphics", shape.get(), [&] { shape->graphics().clear(); }},
        {"pixels swapped", picture.get(), [&] { picture->setBitmapData(nullptr); }},
        {"smoothing", picture.get(), [&] { picture->setSmoothing(true); }},
        {"order", holder.get(), [&] { holder->addChild(shape); }},
        {"child added", holder.get(), [&] { holder->addChild(make<Shape>()); }},
        {"child removed", holder.get(), [&] { holder->removeChildAt(0); }},
        {"child taken away", holder.get(), [&] { elsewhere->addChild(holder->getChildAt(0)); }},
    };
    // The changes run in order on the same tree, so each starts from what the previous left. For
    // example, smoothing is set on a picture whose pixels have already been removed.
    for (const Change& c : changes) {
        // Any stamp above this value can only come from the change applied next.
        const uint64_t before = DisplayObject::latestChangeStamp();
        c.apply();
        for (const DisplayObject* o = c.changed; o; o = o->parent())
            EXPECT_GT(o->changeStamp(), before) << c.what;
        // `other` is holder's sibling under root, not an ancestor of any changed object, so its
        // stamp must stay at or below `before`.
        EXPECT_LE(other->changeStamp(), before) << c.what;
    }

    // Setting what is already there, or what never shows, is no change.
    const uint64_t before = DisplayObject::latestChangeStamp();
    holder->setX(holder->x());
    holder->setAlpha(holder->alpha());
    holder->setName("holder");
    EXPECT_EQ(DisplayObject::latestChangeStamp(), before);
}

TEST(Tree, RemovalsAndLookupsAreForgiving) {
    auto a = make<Sprite>();
    auto stranger = make<Sprite>();
    // Removing an object that is not a child is allowed and changes nothing.
    a->removeChild(stranger);  // not a child: nothing happens
    EXPECT_EQ(a->getChildAt(0), nullptr);
    EXPECT_EQ(a->getChildAt(-1), nullptr);
    // An out-of-range index gives null instead of throwing.
    EXPECT_EQ(a->removeChildAt(3), nullptr);
    auto named = make<Sprite>();
    named->setName("bg");
    auto inner = make<Sprite>();
    inner->setName("deep");
    named->addChild(inner);
    a->addChild(named);
    EXPECT_EQ(a->getChildByName("bg"), named);
    EXPECT_EQ(a->getChildByName("deep"), nullptr);  // direct children only
    EXPECT_TRUE(a->contains(inner));
    EXPECT_FALSE(named->contains(a));
    // inner lies inside named, which lies inside a, so adding a under inner would make a cycle;
    // addChild throws Error instead.
    EXPECT_THROW(inner->addChild(a), Error);  // would contain itself
}

TEST(Tree, ParentPointerClearedWhenTheParentDies) {
    auto child = make<Sprite>();
    {
        auto parent = make<Sprite>();
        parent->addChild(child);
    }
    // The child outlives its parent, so parent() must read null rather than point at the destroyed
    // sprite.
    EXPECT_EQ(child->parent(), nullptr);
}

// expectW and expectH are the scaled size in the parent's space, where the size of a negative
// scale counts.
struct BoundsCase {
    const char* name;
    double scaleX, scaleY;
    double expectW, expectH;
};

class ScaledBounds : public ::testing::TestWithParam<BoundsCase> {};

// The box is 100 by 50 at (10, 20). For mirroredBoth, 0.5×100 gives width 50 and 2×50 gives height
// 100. The zeroX and nan cases expect both sides to be 0, even though scaleY is 1.
TEST_P(ScaledBounds, WidthAndHeightInParentSpace) {
    const auto& c = GetParam();
    auto s = make<Sprite>();
    s->addChild(box(10, 20, 100, 50));
    s->setScaleX(c.scaleX);
    s->setScaleY(c.scaleY);
    EXPECT_DOUBLE_EQ(s->width(), c.expectW);
    EXPECT_DOUBLE_EQ(s->height(), c.expectH);
    // Scales read back exactly as set.
    if (!std::isnan(c.scaleX)) {
        EXPECT_EQ(s->scaleX(), c.scaleX);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledBounds,
    ::testing::Values(BoundsCase{"plain", 1, 1, 100, 50}, BoundsCase{"double", 2, 0.5, 200, 25},
                      BoundsCase{"mirrored", -1, 1, 100, 50},
                      BoundsCase{"mirroredBoth", -0.5, -2, 50, 100}, BoundsCase{"zero", 0, 0, 0, 0},
                      BoundsCase{"zeroX", 0, 1, 0, 0}, BoundsCase{"nan", NAN, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The plate covers y 0..75 and the icon covers 5..85, so the union runs from the lowest edge, 0,
// to 85.
TEST(Bounds, UnionStartsAtTheLowestChildEdgeAndIgnoresEmptyChildren) {
    auto tile = make<Sprite>();
    tile->graphics().beginFill(0xFFFFFF, 0.35);
    tile->graphics().drawRoundRect(0, 0, 80, 75, 15, 15);
    tile->graphics().endFill();
    auto icon = box(5, 5, 70, 80);  // taller than the plate
    tile->addChild(icon);
    EXPECT_DOUBLE_EQ(tile->height(), 85);

    auto holder = make<Sprite>();
    holder->addChild(box(-10, 30, 20, 20));
    holder->addChild(make<Sprite>());  // empty container at the origin
    holder->addChild(make<Bitmap>());  // bitmap without pixels
    // If the empty sprite and the pixelless bitmap pulled in the origin, the height would span
    // 0..50 instead of the box's own 30..50.
    EXPECT_DOUBLE_EQ(holder->width(), 20);
    EXPECT_DOUBLE_EQ(holder->height(), 20);
    EXPECT_DOUBLE_EQ(make<Sprite>()->width(), 0);

    auto nanChild = box(0, 0, 10, 10);
    nanChild->setY(NAN);
    holder->addChild(nanChild);  // unusable position: adds nothing
    EXPECT_DOUBLE_EQ(holder->height(), 20);

    auto hidden = box(0, 100, 5, 5);
    hidden->setVisible(false);
    holder->addChild(hidden);  // invisible children count
    // The hidden 5-high box at y 100 stretches the union to 30..105, which is 75.
    EXPECT_DOUBLE_EQ(holder->height(), 75);
}

// Corner sizes are diameters: 30 by 30 rounds each corner with a radius of 15.
TEST(Bounds, PressesMissOnlyWhatTheRoundedCornersCutAway) {
    Graphics g;
    // Alpha 0 still makes a hit area; only the look is invisible.
    g.beginFill(0xFFFFFF, 0);  // invisible, yet hit
    g.drawRoundRect(0, 0, 320, 130, 30, 30);
    g.endFill();
    EXPECT_TRUE(g.hits(5, 5));
    EXPECT_TRUE(g.hits(15, 0.5));
    EXPECT_TRUE(g.hits(160, 65));
    EXPECT_FALSE(g.hits(3, 3));
    EXPECT_FALSE(g.hits(318, 128));
    EXPECT_FALSE(g.hits(320, 65));
    EXPECT_EQ(g.bounds(), Rectangle(0, 0, 320, 130));
}

// A sprite-sheet frame whose origin has no y part is placed at y NaN; its owner still reads the
// frame's height from the bitmap.
TEST(Bounds, SizeDoesNotDependOnAnUnusablePosition) {
    // Width is the bitmap's 30 times |−2|, which is 60. Neither the NaN y nor, later, the infinite
    // x enters the size.
    auto frame = make<Bitmap>(make<BitmapData>(30, 40));
    frame->setY(NAN);
    frame->setScaleX(-2);
    EXPECT_DOUBLE_EQ(frame->height(), 40);
    EXPECT_DOUBLE_EQ(frame->width(), 60);
    frame->setX(INFINITY);
    EXPECT_DOUBLE_EQ(frame->width(), 60);
}

TEST(Bounds, FillsWithoutFiniteCoordinatesCountForNothing) {
    auto s = make<Sprite>();
    Graphics& g = s->graphics();
    g.beginFill(0xFFFFFF, 0);
    g.drawRect(NAN, 0, 5, 5);
    g.drawRect(0, 0, INFINITY, 5);
    g.drawRect(0, 0, 10, 20);
    g.endFill();
    // Both rectangles with a NaN or infinite coordinate are dropped, so only the 10 by 20
    // rectangle sets the size.
    EXPECT_DOUBLE_EQ(s->width(), 10);
    EXPECT_DOUBLE_EQ(s->height(), 20);
    EXPECT_TRUE(g.hits(5, 5));
    // x=50 misses, which shows that the infinite-width rectangle adds no hit area either.
    EXPECT_FALSE(g.hits(50, 2));
}

TEST(Bounds, HeightSetterRescales) {
    auto s = make<Sprite>();
    s->addChild(box(0, 0, 100, 768));
    // setHeight chooses scaleY from the target over the unscaled height: 920/768, about 1.198.
    s->setHeight(920);
    EXPECT_DOUBLE_EQ(s->height(), 920);
    EXPECT_DOUBLE_EQ(s->scaleY(), 920.0 / 768.0);
    // With an unscaled width of 100, setWidth(50) needs a scaleX of 0.5.
    s->setWidth(50);
    EXPECT_DOUBLE_EQ(s->width(), 50);
}

TEST(Geometry, GlobalToLocalAndHitTestThroughMirroredAncestors) {
    auto stage = make<Stage>(1024, 768);
    auto scene = make<Sprite>();
    scene->setX(-1024);
    stage->addChild(scene);
    auto obj = make<Sprite>();
    obj->setX(1200);
    obj->setY(100);
    obj->setScaleX(-2);
    obj->setScaleY(2);
    scene->addChild(obj);
    auto bmp = make<Bitmap>(make<BitmapData>(10, 10));
    obj->addChild(bmp);
    // obj spans stage x from 156 to 176 (mirrored) and y from 100 to 120.
    Point p = bmp->globalToLocal({170, 105});
    EXPECT_DOUBLE_EQ(p.x, 3);
    EXPECT_DOUBLE_EQ(p.y, 2.5);
    EXPECT_TRUE(obj->hitTestPoint(157, 119));
    EXPECT_FALSE(obj->hitTestPoint(177, 110));
    EXPECT_FALSE(obj->hitTestPoint(170, 121));
    Point back = bmp->localToGlobal(p);
    EXPECT_DOUBLE_EQ(back.x, 170);

    // A zero scale cannot be inverted: the hit test fails, and globalToLocal gives NaN rather than
    // a finite point.
    obj->setScaleY(0);
    EXPECT_FALSE(obj->hitTestPoint(170, 100));
    EXPECT_TRUE(std::isnan(bmp->globalToLocal({170, 100}).x));
}

TEST(StageEvents, WholeSubtreeHearsAddedAndRemovedWhileStillOnStage) {
    auto stage = make<Stage>(1024, 768);
    auto screen = make<Sprite>(), child = make<Sprite>(), grandchild = make<Sprite>();
    screen->addChild(child);
    child->addChild(grandchild);
    std::vector<std::string> log;
    for (auto [obj, name] : {std::pair{screen.get(), "screen"}, std::pair{child.get(), "child"},
                             std::pair{grandchild.get(), "grandchild"}}) {
        DisplayObject* o = obj;
        std::string n = name;
        o->addEventListener(Event::ADDED_TO_STAGE, [&log, n, o](Event&) {
            // The "(off)" marker would show that stage() was already null inside the handler. The
            // expected logs show stage() is set during both added and removed events.
            log.push_back("+" + n + (o->stage() ? "" : "(off)"));
        });
        o->addEventListener(Event::REMOVED_FROM_STAGE, [&log, n, o](Event&) {
            log.push_back("-" + n + (o->stage() ? "" : "(off)"));
        });
    }
    stage->addChild(screen);
    // Added events reach the parent before its children, top down.
    EXPECT_EQ(log, (std::vector<std::string>{"+screen", "+child", "+grandchild"}));
    log.clear();
    // Adding screen again to the same parent only reorders it, so no stage events fire.
    stage->addChild(screen);  // re-ordering: no events
    EXPECT_TRUE(log.empty());
    stage->removeChild(screen);
    EXPECT_EQ(log, (std::vector<std::string>{"-screen", "-child", "-grandchild"}));
    EXPECT_EQ(screen->stage(), nullptr);
}

TEST(StageEvents, TeardownInsideRemovedHandlerGivesChildrenTheirOwnEvent) {
    auto stage = make<Stage>(1024, 768);
    auto screen = make<Sprite>(), scroller = make<Sprite>(), other = make<Sprite>();
    screen->addChild(scroller);
    screen->addChild(other);
    stage->addChild(screen);
    int scrollerRemoved = 0, otherRemoved = 0;
    scroller->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++scrollerRemoved; });
    other->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++otherRemoved; });
    screen->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        // scroller is removed while the stage removal is still being delivered, yet it gets
        // exactly one removed event of its own, and so does other.
        screen->removeChild(scroller);  // still on the stage here
    });
    stage->removeChild(screen);
    EXPECT_EQ(scrollerRemoved, 1);
    EXPECT_EQ(otherRemoved, 1);
    EXPECT_EQ(screen->numChildren(), 1);
}

TEST(StageEvents, ObjectPutBackOnTheStageByItsRemovalHandlerKeepsItsSubtreeInStep) {
    auto stage = make<Stage>(1024, 768);
    auto home = make<Sprite>(), promo = make<Sprite>();
    auto screen = make<Sprite>(), button = make<Sprite>();
    stage->addChild(home);
    stage->addChild(promo);
    screen->addChild(button);
    home->addChild(screen);
    std::vector<std::string> log;
    button->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { log.push_back("+button"); });
    button->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { log.push_back("-button"); });
    auto moveOnce = screen->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        // The parent check makes the move happen only once; promo is on the stage, so screen goes
        // straight back onto it.
        if (screen->parent() == home.get()) promo->addChild(screen);
    });
    home->removeChild(screen);
    EXPECT_EQ(screen->parent(), promo.get());
    // button hears both changes, so its last event matches being on the stage again.
    EXPECT_EQ(log, (std::vector<std::string>{"-button", "+button"}));
    log.clear();
    screen->removeEventListener(Event::REMOVED_FROM_STAGE, moveOnce);
    promo->removeChild(screen);
    EXPECT_EQ(log, (std::vector<std::string>{"-button"}));
}

TEST(StageEvents, ObjectsThatOutliveTheirStageHearTheNextOne) {
    auto screen = make<Sprite>(), button = make<Sprite>();
    screen->addChild(button);
    // The temporary stage dies at the end of the statement, and screen's parent is cleared. Stage
    // state left over from it must not stop button hearing the next stage.
    make<Stage>(1024, 768)->addChild(screen);  // the stage is gone at once
    EXPECT_EQ(screen->parent(), nullptr);
    int added = 0;
    button->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++added; });
    auto next = make<Stage>(1024, 768);
    next->addChild(screen);
    EXPECT_EQ(added, 1);
}

TEST(StageEvents, SiblingDetachedByAnEarlierHandlerHearsOnlyItsOwnChange) {
    auto stage = make<Stage>(1024, 768);
    auto screen = make<Sprite>(), first = make<Sprite>(), second = make<Sprite>();
    screen->addChild(first);
    screen->addChild(second);
    int secondAdded = 0, secondRemoved = 0;
    second->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++secondAdded; });
    second->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++secondRemoved; });
    auto detach = [&](Event&) { screen->removeChild(second); };
    auto onAdded = first->addEventListener(Event::ADDED_TO_STAGE, detach);
    stage->addChild(screen);
    // first's handler detaches second before second's turn comes, so second never hears that it
    // was added and is left off the stage.
    EXPECT_EQ(secondAdded, 0);
    EXPECT_EQ(second->stage(), nullptr);
    first->removeEventListener(Event::ADDED_TO_STAGE, onAdded);

    screen->addChild(second);
    EXPECT_EQ(secondAdded, 1);
    first->addEventListener(Event::REMOVED_FROM_STAGE, detach);
    stage->removeChild(screen);
    // Here the detach runs in first's removed handler, and second still gets exactly one removed
    // event.
    EXPECT_EQ(secondRemoved, 1);
    EXPECT_EQ(screen->numChildren(), 1);
}

TEST(StageEvents, HandlerAddingChildrenDoesNotDoubleTheirEvent) {
    auto stage = make<Stage>(1024, 768);
    auto screen = make<Sprite>();
    auto built = make<Sprite>();
    int builtAdded = 0;
    built->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++builtAdded; });
    screen->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { screen->addChild(built); });
    stage->addChild(screen);
    // built joins during screen's own added dispatch and hears the event once, not once from
    // addChild and again from the parent's walk.
    EXPECT_EQ(builtAdded, 1);
}

TEST(Propagation, BubblePathIsFixedWhenDispatchStarts) {
    auto stage = make<Stage>(1024, 768);
    auto screen = make<Sprite>(), button = make<Sprite>();
    screen->addChild(button);
    stage->addChild(screen);
    std::vector<std::string> log;
    button->addEventListener("mouseDown", [&](Event&) {
        log.push_back("button");
        // Removing screen here does not stop the event: screen and stage still run, because the
        // path was taken before the first listener.
        stage->removeChild(screen);  // the tree changes mid-dispatch
    });
    screen->addEventListener("mouseDown", [&](Event& e) {
        log.push_back("screen");
        EXPECT_EQ(e.target(), button.get());
        EXPECT_EQ(e.currentTarget(), screen.get());
    });
    stage->addEventListener("mouseDown", [&](Event&) { log.push_back("stage"); });
    auto label = make<Sprite>();
    screen->addChild(label);
    // hasEventListener looks only at the object's own listeners, not at those it would reach by
    // bubbling.
    EXPECT_FALSE(label->hasEventListener("mouseDown")) << "ancestors' listeners do not count";
    Event e("mouseDown", true);
    button->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"button", "screen", "stage"}));
}

TEST(Propagation, StopPropagationFinishesTheCurrentNodeAndCaptureRunsFirst) {
    auto root = make<Sprite>(), leaf = make<Sprite>();
    root->addChild(leaf);
    std::vector<std::string> log;
    root->addEventListener(
        "e", [&](Event&) { log.push_back("root-capture"); }, true);
    leaf->addEventListener("e", [&](Event& e) {
        log.push_back("leaf1");
        // stopPropagation lets the rest of leaf's listeners run but keeps the event from bubbling
        // back up to root.
        e.stopPropagation();
    });
    leaf->addEventListener("e", [&](Event&) { log.push_back("leaf2"); });
    root->addEventListener("e", [&](Event&) { log.push_back("root"); });
    Event e("e", true);
    leaf->dispatchEvent(e);
    // Capture listeners on ancestors run before the target's own listeners.
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture", "leaf1", "leaf2"}));
    // A non-bubbling event stays at its target.
    log.clear();
    Event flat("e", false);
    leaf->dispatchEvent(flat);
    // root's capture listener still runs for an event that does not bubble.
    EXPECT_EQ(log, (std::vector<std::string>{"root-capture", "leaf1", "leaf2"}));
}
