/*
 * Drives the drag-and-throw scroller with pointer input on the shell fixture's headless stage.
 * Each test starts with a vertical scroller that holds a transparent 400x2000 backing and a 50x50
 * icon at (100, 100), bounded between minY -5000 and maxY 0. The tests check that a drag follows
 * the pointer within the bounds, and that the speed of the last frame before release becomes a
 * glide that decays to zero. A new press stops a glide. The stage-wide move listener is gone
 * whenever a drag ends, including when the scroller leaves the stage or is removed by its own
 * press handler.
 */
#include "shell/ThrowScroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "ShellFixture.h"
#include "kit/events/PointerEvents.h"
#include "kit/stage/Lib.h"

namespace {

using wavelorn::ThrowScroller;

// Makes a sprite with a rectangle filled from its own origin and places it at (x, y). An alpha of
// 0 draws nothing visible, yet the rectangle still gives the scroller its 400x2000 extent.
std::shared_ptr<kit::Sprite> filled(double x, double y, double w, double h, double alpha = 1) {
    auto s = kit::make<kit::Sprite>();
    s->graphics().beginFill(0xFFFFFF, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

// A vertical scroller whose content covers (0, 0, 400, 2000), with an icon at (100, 100).
class ThrowScrollerTest : public shelltest::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        scroller = kit::make<ThrowScroller>();
        scroller->addChild(filled(0, 0, 400, 2000, 0));
        icon = scroller->addChild(filled(100, 100, 50, 50));
        scroller->dir = "V";
        // A far lower bound, so ordinary throws stop by decay rather than at the bound.
        scroller->minY = -5000;
        scroller->maxY = 0;
        kit::Lib::current()->addChild(scroller);
    }

    // A drag in progress is shown by a mouse-move listener on the stage, so the listener's absence
    // means the drag fully ended.
    static bool dragListenerOnStage() {
        return kit::Lib::stage()->hasEventListener(kit::MouseEvent::MOUSE_MOVE);
    }

    // A press at y0 moved to y1 on the one frame before the release; then the glide runs out.
    // Returns the number of frames on which the scroller moved during the glide.
    int throwAndGlide(double y0, double y1) {
        // Stepping after the press and again after the move gives one still frame and then one
        // frame holding the whole move, so the throw speed is exactly y0 - y1 per frame. The 300
        // glide frames are far more than the 71 of the longest case below.
        press(200, y0);
        kit::Lib::step();
        move(200, y1);
        kit::Lib::step();
        release(200, y1);
        int moving = 0;
        for (int i = 0; i < 300; ++i) {
            const double before = scroller->y();
            kit::Lib::step();
            if (scroller->y() != before) ++moving;
        }
        return moving;
    }

    std::shared_ptr<ThrowScroller> scroller;
    std::shared_ptr<kit::Sprite> icon;
};

// With the press at y 300 and maxY 0, the scroller sits at pointer y minus 300, clamped to [-500,
// 0]. A pointer at 200 gives -100 and one at -150 gives -450. At -250 the result would be -550, so
// it stops at -500.
TEST_F(ThrowScrollerTest, FollowsThePointerBetweenItsBounds) {
    scroller->minY = -500;
    press(200, 300);
    move(200, 350);
    EXPECT_EQ(scroller->y(), 0);  // held at maxY while the pointer is below its press point
    move(200, 200);
    EXPECT_EQ(scroller->y(), -100);
    move(200, 0);
    move(200, -150);
    EXPECT_EQ(scroller->y(), -450);
    move(200, -250);
    EXPECT_EQ(scroller->y(), -500);
    release(200, -250);
    EXPECT_FALSE(scroller->isDragging);
    EXPECT_FALSE(dragListenerOnStage());
}

TEST_F(ThrowScrollerTest, AllBoundsZeroOrNoAxisMovesNothing) {
    // minY equal to maxY leaves no vertical room, and an unknown direction such as "X" moves
    // neither axis. Even so, the press still starts a drag and the release still ends it.
    for (const char* dir : {"V", "X"}) {
        scroller->dir = dir;
        scroller->minY = 0;
        press(200, 300);
        EXPECT_TRUE(scroller->isDragging) << dir;
        EXPECT_TRUE(dragListenerOnStage()) << dir;
        move(200, 100);
        kit::Lib::step(3);
        release(200, 100);
        kit::Lib::step(3);
        EXPECT_FALSE(scroller->isDragging) << dir;
        EXPECT_FALSE(dragListenerOnStage()) << dir;
        EXPECT_EQ(scroller->y(), 0) << dir;
        EXPECT_EQ(scroller->x(), 0) << dir;
    }
}

TEST_F(ThrowScrollerTest, HorizontalScrollerMovesAlongX) {
    scroller->dir = "H";
    scroller->minX = -300;
    // As with the vertical case: pressing at x 300 and moving to 100 gives -200, and the y part of
    // the move is ignored.
    press(300, 50);
    move(100, 90);
    EXPECT_EQ(scroller->x(), -200);
    EXPECT_EQ(scroller->y(), 0);
    release(100, 90);
}

// `lastFrameMove` is the pixels moved on the frame before release. `glideFrames` counts frames
// with motion after release, and `glideDistance` is the travel beyond that last move.
struct GlideCase {
    const char* name;
    double lastFrameMove;
    int glideFrames;
    double glideDistance;
};

void PrintTo(const GlideCase& c, std::ostream* os) {
    *os << c.name;
}

class ThrowScrollerGlide : public ThrowScrollerTest,
                           public ::testing::WithParamInterface<GlideCase> {};

TEST_P(ThrowScrollerGlide, SpeedOfTheLastFrameDecaysToAStop) {
    const GlideCase& c = GetParam();
    const int frames = throwAndGlide(400, 400 - c.lastFrameMove);
    EXPECT_EQ(frames, c.glideFrames);
    // -y is the total upward travel; subtracting the drag's own move leaves the glide alone.
    EXPECT_NEAR(-scroller->y() - c.lastFrameMove, c.glideDistance, 0.01);
    EXPECT_EQ(scroller->velocityY, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ThrowScrollerGlide,
                         ::testing::Values(GlideCase{"Twenty", 20, 71, 370.04},
                                           GlideCase{"HalfPixel", 0.5, 0, 0},
                                           GlideCase{"JustOverHalf", 0.53, 1, 0.5035}),
                         [](const auto& info) { return std::string(info.param.name); });

// With minY -100 the 20-pixel throw reaches the bound early and stays clamped there. Its speed
// keeps decaying, and 20*0.95^10 is still about 12 after ten frames.
TEST_F(ThrowScrollerTest, GlideIsHeldAtTheBoundWhileItsSpeedRunsDown) {
    scroller->minY = -100;
    press(200, 400);
    kit::Lib::step();
    move(200, 380);
    kit::Lib::step();
    release(200, 380);
    kit::Lib::step(10);
    EXPECT_EQ(scroller->y(), -100);
    EXPECT_LT(scroller->velocityY, -5);  // still decaying, not cut short
    kit::Lib::step(100);
    EXPECT_EQ(scroller->y(), -100);
    EXPECT_EQ(scroller->velocityY, 0);
}

// Speed is measured from each press's own start, not from where an earlier drag ended. A press
// held still for a frame, or released before any frame, leaves both the position and the speed
// unchanged.
TEST_F(ThrowScrollerTest, EachPressMeasuresItsSpeedFromItsOwnStart) {
    throwAndGlide(400, 380);
    const double rest = scroller->y();
    // Far from where the last press ended: a press held still for one frame throws nothing,
    // and neither does a press released before any frame.
    press(200, 100);
    kit::Lib::step();
    release(200, 100);
    kit::Lib::step(5);
    EXPECT_EQ(scroller->y(), rest);
    press(200, 50);
    release(200, 50);
    kit::Lib::step(5);
    EXPECT_EQ(scroller->y(), rest);
    EXPECT_EQ(scroller->velocityY, 0);
}

// Three frames into the glide, a press without pointer motion holds the scroller at its current y
// for five frames.
TEST_F(ThrowScrollerTest, PressDuringAGlideTakesHoldAgain) {
    press(200, 400);
    kit::Lib::step();
    move(200, 380);
    kit::Lib::step();
    release(200, 380);
    kit::Lib::step(3);
    const double caught = scroller->y();
    press(200, 300);
    kit::Lib::step(5);
    EXPECT_EQ(scroller->y(), caught);
    release(200, 300);
}

TEST_F(ThrowScrollerTest, CrossingOntoItsOwnContentKeepsTheDrag) {
    // The press at y 50 with the pointer at 40 gives -10. Moving onto a child fires an out event
    // that must not end the drag; leaving the 400-wide area at x 700 does end it, and later moves
    // no longer scroll.
    press(50, 50);
    move(120, 120);  // onto the icon: the scroller hears an out event
    EXPECT_TRUE(scroller->isDragging);
    move(60, 40);  // and off it again
    EXPECT_TRUE(scroller->isDragging);
    EXPECT_EQ(scroller->y(), -10);
    move(700, 40);  // out of the scroller's whole area
    EXPECT_FALSE(scroller->isDragging);
    EXPECT_FALSE(dragListenerOnStage());
    move(700, 0);
    EXPECT_EQ(scroller->y(), -10);
    release(700, 0);
}

TEST_F(ThrowScrollerTest, LeavingTheStageMidDragEndsTheDrag) {
    press(50, 300);
    move(50, 250);
    // Removal from the stage ends the drag and drops the stage's move and enter-frame listeners,
    // so later input and frames leave y where it was.
    kit::Lib::current()->removeChild(scroller);
    EXPECT_FALSE(scroller->isDragging);
    EXPECT_FALSE(dragListenerOnStage());
    EXPECT_FALSE(kit::Lib::stage()->hasEventListener(kit::Event::ENTER_FRAME));
    const double left = scroller->y();
    move(50, 100);
    kit::Lib::step(3);
    release(50, 100);
    EXPECT_EQ(scroller->y(), left);

    // Put back, it works as before; dropped mid-drag, it is simply gone.
    kit::Lib::current()->addChild(scroller);
    press(50, 100);
    move(50, 80);
    EXPECT_EQ(scroller->y(), left - 20);
    // The scroller is destroyed mid-drag, and the move, frames and release that follow must run
    // with nothing left that refers to it.
    kit::Lib::current()->removeChild(scroller);
    scroller.reset();
    icon.reset();
    move(50, 10);
    kit::Lib::step(2);
    release(50, 10);
}

TEST_F(ThrowScrollerTest, SecondPressWithoutReleaseLeavesOneDragToEnd) {
    // The first press's release never arrived (the window lost the input).
    press(50, 300);
    // A second press while dragging takes over from the first: y follows the second press point,
    // 150 - 200 = -50, and a single release removes the drag listener.
    press(50, 200);
    move(50, 150);
    EXPECT_EQ(scroller->y(), -50);
    release(50, 150);
    EXPECT_FALSE(dragListenerOnStage());

    press(50, 300);
    press(50, 200);
    kit::Lib::current()->removeChild(scroller);
    EXPECT_FALSE(dragListenerOnStage())
        << "nothing of the scroller hears the stage once it is gone";
}

TEST_F(ThrowScrollerTest, RemovedByItsOwnPressHandler) {
    // Removal happens inside the dispatch of the scroller's own press; afterwards no drag is
    // active and later moves leave y at 0.
    scroller->addEventListener(kit::MouseEvent::MOUSE_DOWN,
                               [this](kit::Event&) { kit::Lib::current()->removeChild(scroller); });
    press(50, 300);
    EXPECT_FALSE(scroller->parent());
    EXPECT_FALSE(scroller->isDragging);
    EXPECT_FALSE(dragListenerOnStage());
    move(50, 100);
    kit::Lib::step(2);
    release(50, 100);
    EXPECT_EQ(scroller->y(), 0);
}

}  // namespace
