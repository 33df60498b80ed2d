// Touch tracking in the scene: taking objects from the strip, picking placed objects by their
// pixels, dragging with one or several fingers, turning, the perspective scale about the finger,
// dropping on the strip, and what happens when the scene changes under a finger.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SceneScreen.h"
#include "foundation/AppSettings.h"
#include "kit/display/Stage.h"
#include "kit/events/PointerEvents.h"
#include "kit/stage/InputRouter.h"
#include "kit/stage/Lib.h"

namespace {

using scenetest::SceneScreenTest;
using scenetest::seedImage;
using scenetest::stillEntry;
using scenetest::stripes;
using wavelorn::ObjectConfig;
using wavelorn::StageObject;

const std::string kBlockImage = "assets/images/object_rock.png";
const std::string kOtherImage = "assets/images/object_rock2.png";
constexpr uint32_t kOpaque = 0xFF2060A0;

// The pixel of the object's picture under a stage point.
kit::Point gripOf(const StageObject& object, kit::Point at) {
    return object.bmp->globalToLocal(at);
}

void expectNear(kit::Point actual, kit::Point expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class Tracking : public scenetest::ScenePointerTest {
  protected:
    // Tile 0: a 100 x 80 block, opaque everywhere.
    void buildWith(std::vector<ObjectConfig> more = {}) {
        seedImage(kBlockImage, stripes(100, 80, {kOpaque}));
        more.insert(more.begin(), stillEntry(kBlockImage));
        build(more);
        enter();
    }
    // The move events of the device, heard on the stage.
    const char* moveType() const {
        return touch ? kit::TouchEvent::TOUCH_MOVE : kit::MouseEvent::MOUSE_MOVE;
    }
};
INSTANTIATE_TEST_SUITE_P(Devices, Tracking, ::testing::Values(false, true), scenetest::deviceName);

// Touch events only.
class Fingers : public SceneScreenTest {
  protected:
    Fingers() { touch = true; }
    void buildWith(std::vector<ObjectConfig> more = {}) {
        seedImage(kBlockImage, stripes(100, 80, {kOpaque}));
        more.insert(more.begin(), stillEntry(kBlockImage));
        build(more);
        enter();
    }
};

TEST_P(Tracking, TakingFromTheStripGivesAHeldObjectCentredUnderTheFinger) {
    buildWith();
    const kit::Point at = tileCentre(0);
    press(at);
    ASSERT_EQ(placed().size(), 1u);
    auto object = placed().back();
    EXPECT_EQ(heldBy(0), object);
    EXPECT_TRUE(object->pickedUp);
    EXPECT_NE(object->vo_soundChannel, nullptr) << "it speaks its name";
    EXPECT_EQ(object->zScale, 0.5) << "high above the horizon";
    EXPECT_DOUBLE_EQ(object->container->scaleX(), 1.1 * 0.5);
    EXPECT_DOUBLE_EQ(object->container->scaleY(), 1.1 * 0.5);
    // The middle of the picture with its shadow (102 x 82) is under the finger.
    expectNear(gripOf(*object, at), {51, 41}, 0.6);
    EXPECT_DOUBLE_EQ(object->startPointX, at.x + 1024);

    // Let go at once, over the strip: taken back.
    lift(at);
    EXPECT_TRUE(object->destroyed);
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(scene->touchHash.empty());
}

// A press on the strip by a pointer that already holds an object (the mouse pressed again
// after its release was lost, a device that repeats a finger's begin) takes nothing: the
// pointer keeps its object, which goes on following it and is put down where it is let go.
TEST_P(Tracking, PressOnTheStripByAPointerThatHoldsAnObjectTakesNothing) {
    seedImage(kOtherImage, stripes(100, 80, {kOpaque}));
    buildWith({stillEntry(kOtherImage)});
    press(tileCentre(0));
    auto held = heldBy(0);
    ASSERT_NE(held, nullptr);
    drag({400, 400});
    const kit::Point grip = gripOf(*held, {400, 400});

    const kit::Point again = tileCentre(1);
    if (touch) {
        // The router never begins a finger twice: the begin is sent as such a device sends it.
        kit::DisplayObject* target = kit::Lib::input().targetAt(again.x, again.y);
        ASSERT_NE(target, nullptr);
        const kit::Point local = target->globalToLocal(again);
        kit::TouchEvent begin(kit::TouchEvent::TOUCH_BEGIN, true, false, 0, local.x, local.y,
                              again.x, again.y);
        target->dispatchEvent(begin);
    } else {
        press(again);
    }
    EXPECT_EQ(placed(), (std::vector<std::shared_ptr<StageObject>>{held}));
    EXPECT_EQ(heldBy(0), held);
    EXPECT_EQ(scene->touchHash.size(), 1u);
    EXPECT_TRUE(held->pickedUp);

    const kit::Point to(420, 600);
    drag(to);
    expectNear(gripOf(*held, to), grip, 1e-6);
    lift(to);
    EXPECT_FALSE(held->pickedUp);
    EXPECT_FALSE(held->destroyed);
    expectNear(gripOf(*held, to), grip, 1e-6);
    EXPECT_EQ(placed().size(), 1u);
    EXPECT_TRUE(scene->touchHash.empty());
}

TEST_P(Tracking, DraggingKeepsTheSameSpotUnderTheFingerWhileThePerspectiveGrows) {
    buildWith();
    const kit::Point from = tileCentre(0);
    press(from);
    auto object = placed().back();
    const kit::Point held = gripOf(*object, from);
    // The first move goes right and turns the object: its picture is mirrored where it is.
    const kit::Point grip(100 - held.x, held.y);
    double lastScale = object->zScale;
    for (const kit::Point to : {kit::Point(300, 200), kit::Point(480, 450), kit::Point(700, 740)}) {
        drag(to);
        ASSERT_TRUE(object->flipped);
        expectNear(gripOf(*object, to), grip, 1e-6);
        EXPECT_GE(object->zScale, lastScale) << "lower in the picture, nearer";
        EXPECT_DOUBLE_EQ(object->container->scaleX(), 1.1 * object->zScale);
        lastScale = object->zScale;
    }
    EXPECT_EQ(object->zScale, 1.0) << "its foot is below the stage's lower edge";

    const kit::Point to(700, 740);
    lift(to);
    EXPECT_FALSE(object->pickedUp);
    EXPECT_FALSE(object->destroyed);
    EXPECT_NE(object->soundChannel, nullptr) << "put down with its sound";
    EXPECT_DOUBLE_EQ(object->container->scaleX(), 1.0 * object->zScale);
    expectNear(gripOf(*object, to), grip, 1e-6);
    EXPECT_TRUE(scene->touchHash.empty());
}

// The topmost object is found by the pixel under the finger, not by its box: fully
// transparent pixels (white or black) let the press through to the object below.
TEST_P(Tracking, PressPicksTheTopmostObjectThatShowsAPixel) {
    seedImage(kOtherImage, stripes(100, 80, {0xFF0000FF, 0x80FF0000, 0x00FFFFFF, 0x00000000}));
    buildWith({stillEntry(kOtherImage)});
    const kit::Point spot(500, 420);
    auto below = put(spot, 0);
    auto above = put(spot, 1);
    ASSERT_EQ(placed(), (std::vector<std::shared_ptr<StageObject>>{below, above}));
    expectNear(gripOf(*below, spot), gripOf(*above, spot), 1e-9);

    struct Case {
        const char* stripe;
        int x;
        bool picksAbove;
    };
    for (const Case c :
         {Case{"opaque", 12, true}, Case{"half-transparent", 37, true},
          Case{"transparent white", 62, false}, Case{"transparent black", 87, false}}) {
        SCOPED_TRACE(c.stripe);
        const kit::Point at = overPixel(*above, c.x, 40);
        press(at);
        EXPECT_EQ(heldBy(0), c.picksAbove ? above : below);
        lift(at);
        scene->sceneContainer->addChild(above);  // back on top for the next case
    }

    // Over nothing but the hit area, nothing is picked.
    tap({120, 650});
    EXPECT_TRUE(scene->touchHash.empty());
    EXPECT_EQ(scene->getHighestStageObject({120, 650}), nullptr);
}

// The object turns once the finger has gone more than 10 pixels one way; the distance is
// measured from where it last turned (or was pressed).
TEST_P(Tracking, ObjectTurnsToFaceTheWayItIsDragged) {
    buildWith();
    struct Case {
        const char* name;
        std::vector<double> offsets;  // finger x relative to the press, in order
        bool facingRight;
    };
    const Case cases[] = {
        {"11 left turns it", {-11}, false},
        {"10 left does not", {-10}, true},
        {"back 10 after a turn stays", {-11, -1}, false},
        {"back 11 after a turn turns again", {-11, 0}, true},
        {"small steps add up from the press", {-5, -10, -16}, false},
        {"on towards where it faces", {40}, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kit::Point at(150.0 + 130 * (i % 6), 300.0 + 200 * (i / 6));
        ++i;
        // Dragged right from the strip: it faces right.
        auto object = put(at);
        ASSERT_TRUE(object->flipped);
        press(at);
        ASSERT_EQ(heldBy(0), object);
        for (double dx : c.offsets) drag({at.x + dx, at.y});
        EXPECT_EQ(object->flipped, c.facingRight);
        EXPECT_EQ(object->dir, c.facingRight) << "the picture is mirrored with it";
        lift({at.x + c.offsets.back(), at.y});
    }
}

// An object let go with the middle of its pictures (lowered by half its pick-up offset) above
// the strip's lower edge, 95, is taken back; elsewhere it is put down.
TEST_P(Tracking, DroppingOnTheStripTakesTheObjectBack) {
    ObjectConfig offset = stillEntry(kBlockImage);
    offset.pickUpOffsetY = 40;
    buildWith({offset});
    struct Case {
        int tile;
        double middle;
        bool kept;
    };
    for (const Case c : {Case{0, 94.5, false}, Case{0, 95, true}, Case{0, 140, true},
                         Case{1, 74.9, false}, Case{1, 75, true}}) {
        SCOPED_TRACE("tile " + std::to_string(c.tile) + ", middle " + std::to_string(c.middle));
        const kit::Point at = tileCentre(c.tile);
        press(at);
        auto object = heldBy(0);
        ASSERT_NE(object, nullptr);
        const auto& box = *object->container;
        object->setY(c.middle - box.y() - box.height() * 0.5);
        lift(at);
        EXPECT_EQ(object->destroyed, !c.kept);
        EXPECT_EQ(object->parent() != nullptr, c.kept);
        if (c.kept) {
            EXPECT_FALSE(object->pickedUp);
            EXPECT_NE(object->soundChannel, nullptr);
            EXPECT_DOUBLE_EQ(object->container->scaleX(), 1.0 * object->zScale);
        }
        EXPECT_TRUE(scene->touchHash.empty());
    }
}

// A drag let go beyond the stage's edge (a window's margin, outside the window) ends there:
// the object does not stay held and follow the pointer afterwards.
TEST_P(Tracking, LiftBeyondTheStageStillEndsTheDrag) {
    buildWith();
    for (const kit::Point beyond :
         {kit::Point(-30, 400), kit::Point(1060, 500), kit::Point(600, 800)}) {
        SCOPED_TRACE(std::to_string(beyond.x) + ", " + std::to_string(beyond.y));
        press(tileCentre(0));
        auto object = heldBy(0);
        ASSERT_NE(object, nullptr);
        drag({500, 420});
        drag(beyond);
        lift(beyond);
        EXPECT_FALSE(object->pickedUp);
        EXPECT_TRUE(scene->touchHash.empty());
        EXPECT_FALSE(scene->isDown);
        const double x = object->x(), y = object->y();
        drag({300, 600});
        EXPECT_EQ(object->x(), x);
        EXPECT_EQ(object->y(), y);
        object->destroy();
    }
}

TEST_P(Tracking, PressThatSlidesOntoAnObjectPicksItUpUntilAPressEnds) {
    buildWith();
    const kit::Point spot(500, 420);
    auto object = put(spot);
    const kit::Point empty(250, 650);
    ASSERT_EQ(scene->getHighestStageObject(empty), nullptr);

    press(empty);
    drag({400, 500});
    EXPECT_TRUE(scene->touchHash.empty());
    drag(spot);
    EXPECT_EQ(heldBy(0), object) << "slid onto it";
    lift(spot);

    if (touch) {
        // One finger lifting ends the sliding pickup for every finger still down.
        press(empty, 1);
        tap({900, 550}, 2);
        drag(spot, 1);
        EXPECT_TRUE(scene->touchHash.empty());
        lift(spot, 1);
    } else {
        drag(spot);
        EXPECT_TRUE(scene->touchHash.empty()) << "no button down";
    }
    EXPECT_FALSE(object->pickedUp);
}

TEST_P(Tracking, NewObjectGoesOnTopEvenWhenItsEntryDoesNotComeToTheFront) {
    ObjectConfig stays = stillEntry(kBlockImage);
    stays.bringToFront = false;
    buildWith({stays});
    put({300, 400});
    put({600, 400});
    press(tileCentre(1));
    auto fresh = heldBy(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(scene->sceneContainer->getChildAt(scene->sceneContainer->numChildren() - 1), fresh);
    EXPECT_EQ(scene->sceneContainer->getChildAt(0)->name(), "scrollBG");
    drag({450, 600});
    lift({450, 600});
    EXPECT_FALSE(fresh->pickedUp);
    // A later pick-up leaves it where it is in the stack.
    put({800, 300});
    auto before = placed();
    ASSERT_NE(before.back(), fresh);
    tap(overPixel(*fresh, 50, 40));
    EXPECT_EQ(placed(), before);
}

TEST_F(Fingers, SeveralFingersDragTheirOwnObjectsAtOnce) {
    buildWith();
    for (int count : {2, 3}) {
        SCOPED_TRACE(std::to_string(count) + " fingers");
        std::vector<std::shared_ptr<StageObject>> objects;
        std::vector<kit::Point> at;
        for (int i = 0; i < count; ++i) {
            at.push_back({200.0 + 300 * i, 300});
            objects.push_back(put(at.back()));
        }
        for (int i = 0; i < count; ++i) press(at[i], i + 1);
        std::vector<kit::Point> grips;
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(heldBy(i), objects[i]);
            grips.push_back(gripOf(*objects[i], at[i]));
        }
        // A finger on an object another finger holds takes nothing.
        press(at[0], 9);
        EXPECT_EQ(heldBy(count), nullptr);
        EXPECT_EQ(heldBy(0), objects[0]);
        lift(at[0], 9);

        for (int frame = 1; frame <= 5; ++frame) {
            for (int i = 0; i < count; ++i) {
                // Rightwards or straight down: turning would mirror the grip.
                at[i] = {at[i].x + 7.0 * i, at[i].y + 23.0 * (i + 1)};
                drag(at[i], i + 1);
            }
            for (int i = 0; i < count; ++i) expectNear(gripOf(*objects[i], at[i]), grips[i], 1e-6);
        }
        // Each lift puts down its own object only.
        for (int i = count - 1; i >= 0; --i) {
            lift(at[i], i + 1);
            for (int j = 0; j < count; ++j) EXPECT_EQ(objects[j]->pickedUp, j < i);
        }
        EXPECT_TRUE(scene->touchHash.empty());
        for (const auto& object : objects) EXPECT_FALSE(object->destroyed);
    }
}

TEST_F(Fingers, TwoFingersOnOneTileTakeTwoObjects) {
    buildWith();
    press(tileCentre(0), 1);
    press(tileCentre(0), 2);
    ASSERT_EQ(placed().size(), 2u);
    auto first = heldBy(0), second = heldBy(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    drag({300, 500}, 1);
    drag({700, 520}, 2);
    lift({300, 500}, 1);
    lift({700, 520}, 2);
    EXPECT_FALSE(first->pickedUp);
    EXPECT_FALSE(second->pickedUp);
    EXPECT_EQ(scene->getHighestStageObject({300, 500}), first);
    EXPECT_EQ(scene->getHighestStageObject({700, 520}), second);
}

// A finger on a tile whose new object is blank under the finger, over a placed object that is
// not: the finger keeps the new object, and the placed one stays where it is.
TEST_F(Fingers, TileObjectBlankUnderTheFingerIsNeverLeftBehind) {
    seedImage(kOtherImage, stripes(100, 80, {kOpaque, 0, 0, kOpaque}));
    buildWith({stillEntry(kOtherImage)});
    auto placedBlock = put({400, 400});
    const kit::Point tile = tileCentre(1);
    const kit::Point middle = overPixel(*placedBlock, 50, 40);
    placedBlock->setX(placedBlock->x() + tile.x - middle.x);
    placedBlock->setY(placedBlock->y() + tile.y - middle.y);
    ASSERT_EQ(scene->getHighestStageObject(tile), placedBlock);
    const double x = placedBlock->x(), y = placedBlock->y();

    press(tile, 1);
    ASSERT_EQ(placed().size(), 2u);
    auto ring = placed().back();
    EXPECT_EQ(heldBy(0), ring);
    EXPECT_FALSE(placedBlock->pickedUp);
    drag({500, 600}, 1);
    lift({500, 600}, 1);
    EXPECT_FALSE(ring->pickedUp);
    EXPECT_FALSE(ring->destroyed);
    EXPECT_EQ(placedBlock->x(), x);
    EXPECT_EQ(placedBlock->y(), y);
    // It can be taken again like any placed object.
    press(overPixel(*ring, 10, 40), 1);
    EXPECT_EQ(heldBy(0), ring);
    lift(overPixel(*ring, 10, 40), 1);
}

TEST_F(Fingers, EachFingerIsFollowedOnTheStageOnlyWhileItIsDown) {
    buildWith();
    kit::Stage* stage = kit::Lib::stage();
    EXPECT_TRUE(stage->hasEventListener(kit::TouchEvent::TOUCH_BEGIN));
    EXPECT_FALSE(stage->hasEventListener(kit::TouchEvent::TOUCH_MOVE));
    press({300, 600}, 1);
    press({600, 600}, 2);
    EXPECT_TRUE(stage->hasEventListener(kit::TouchEvent::TOUCH_MOVE));
    EXPECT_TRUE(stage->hasEventListener(kit::TouchEvent::TOUCH_END));
    lift({300, 600}, 1);
    EXPECT_TRUE(stage->hasEventListener(kit::TouchEvent::TOUCH_MOVE));
    lift({600, 600}, 2);
    EXPECT_FALSE(stage->hasEventListener(kit::TouchEvent::TOUCH_MOVE));
    EXPECT_FALSE(stage->hasEventListener(kit::TouchEvent::TOUCH_END));
}

// The object a finger holds goes away in the middle of its own drag: the finger's later moves
// and its lift find nothing and do nothing, and the scene goes on working.
TEST_P(Tracking, ObjectGoneInTheMiddleOfItsOwnDrag) {
    buildWith();
    struct Case {
        const char* name;
        bool clearScene;
    };
    for (const Case c : {Case{"scene cleared", true}, Case{"object destroyed", false}}) {
        SCOPED_TRACE(c.name);
        const kit::Point at(500, 420);
        auto object = put(at);
        press(at);
        ASSERT_EQ(heldBy(0), object);
        int moves = 0;
        scene->beforeMove = [&](kit::Event&) {
            if (++moves != 2) return;
            if (c.clearScene)
                scene->clearStageObjects();
            else
                object->destroy();
        };
        drag({520, 440});
        drag({540, 460});
        drag({560, 480});
        lift({560, 480});
        scene->beforeMove = nullptr;
        EXPECT_TRUE(object->destroyed);
        EXPECT_EQ(object->parent(), nullptr);
        EXPECT_TRUE(scene->touchHash.empty());
        EXPECT_TRUE(placed().empty());

        auto fresh = put({300, 500});
        EXPECT_FALSE(fresh->destroyed);
        EXPECT_FALSE(fresh->pickedUp);
        fresh->destroy();
        step(12);
    }
}

// "exitApp" from inside the scene's own move handler while the finger holds an object: the
// scene leaves the stage there and then; the rest of that finger's touches reach nothing.
TEST_P(Tracking, LeavingForHomeWhileAFingerHoldsAnObject) {
    buildWith();
    press(tileCentre(0));
    auto object = heldBy(0);
    drag({400, 400});
    scene->afterMove = [&](kit::Event& e) {
        scene->afterMove = nullptr;
        scene->backToHome(e);
    };
    drag({420, 420});
    EXPECT_EQ(exitApps, 1);
    EXPECT_EQ(scene->stage(), nullptr);
    EXPECT_TRUE(object->destroyed);
    EXPECT_TRUE(scene->touchHash.empty());
    EXPECT_FALSE(scene->isDown) << "no bare move slides onto an object after the return";
    EXPECT_FALSE(stageHearsInput());
    const int moves = scene->moves, ups = scene->ups;
    drag({450, 450});
    lift({450, 450});
    EXPECT_EQ(scene->moves, moves);
    EXPECT_EQ(scene->ups, ups);

    step(12);
    enter();
    auto fresh = put({500, 500});
    EXPECT_FALSE(fresh->destroyed);
    EXPECT_FALSE(fresh->pickedUp);
    EXPECT_EQ(scene->ups, ups + 1);
}

}  // namespace
