/*
 * Drives Actuate tweens of a DisplayObject under virtual frames: a tween takes its start values
 * when it starts, writes start + (end − start) · ease(k) to each property on every frame, and at
 * the end writes the exact end values and calls onComplete once. Tweens of one target take shared
 * properties from each other unless told not to, and pauseAll, resumeAll and the frame loop's
 * reset are checked as well.
 */
#include "kit/timing/Actuate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/base/Clock.h"
#include "kit/base/FrameLoop.h"
#include "kit/base/Trace.h"
#include "kit/display/DisplayObjectContainer.h"
#include "support/VirtualFrames.h"

namespace {

using kit::Actuate;

class TweenTest : public testsupport::VirtualFramesTest {
  protected:
    static void frames(int count, int64_t ms = 33) {
        for (int i = 0; i < count; ++i) frame(ms);
    }

    // A new object per test, at x 0 and alpha 1, which the zero-duration test relies on.
    std::shared_ptr<kit::DisplayObject> target = kit::make<kit::DisplayObject>();
};

TEST_F(TweenTest, DefaultEaseIsExponentialEaseOut) {
    Actuate::tween(target, 1.0, {.x = 100});
    // 100 ms of 1 s is k = 0.1 and expo gives 1 − 2^−1 = 0.5; at 500 ms it gives 1 − 2^−5.
    frame(100);
    EXPECT_DOUBLE_EQ(target->x(), 50);
    frame(400);
    EXPECT_DOUBLE_EQ(target->x(), 100 * (1 - 1.0 / 32));
}

TEST_F(TweenTest, MovesEveryPropertyFromItsStartValueThroughTheEase) {
    target->setX(10);
    target->setY(-20);
    target->setScaleX(0);
    target->setScaleY(0);
    target->setAlpha(1);
    Actuate::tween(target, 1.0, {.x = 110, .y = 80, .scaleX = 1, .scaleY = 2, .alpha = 0})
        ->ease(kit::Elastic::easeOut);
    // From 10 to 110 at 1.25 is 135, and alpha from 1 to 0 reaches −0.25: overshoot is not
    // clamped.
    frame(200);  // the elastic curve stands at 1.25 here
    EXPECT_DOUBLE_EQ(target->x(), 135);
    EXPECT_DOUBLE_EQ(target->y(), 105);
    EXPECT_DOUBLE_EQ(target->scaleX(), 1.25);
    EXPECT_DOUBLE_EQ(target->scaleY(), 2.5);
    EXPECT_DOUBLE_EQ(target->alpha(), -0.25);
}

TEST_F(TweenTest, SetsExactEndValuesOnTheLastStep) {
    target->setAlpha(0.3);
    target->setX(0.1);
    int completed = 0;
    // With 33 ms frames, 264 and 297 ms fall short of 300; the tenth frame, at 330, passes it.
    Actuate::tween(target, 0.3, {.x = 0.7, .alpha = 0})->onComplete([&] { ++completed; });
    frames(8);  // 264 ms: not there yet
    EXPECT_NE(target->alpha(), 0);
    EXPECT_EQ(completed, 0);
    frame(33);  // 297 ms
    frame(33);  // past the end
    EXPECT_EQ(target->alpha(), 0.0);
    EXPECT_EQ(target->x(), 0.7);
    EXPECT_EQ(completed, 1);
    frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, SettingsChainInAnyOrder) {
    int completed = 0;
    Actuate::tween(target, 1.0, {.x = 100})
        ->onComplete([&] { ++completed; })
        ->delay(0.5)
        ->ease([](double k) { return k; });
    // The first 500 ms are the delay; 250 ms later k = 0.25 and the linear ease gives 25.
    frame(500);
    EXPECT_EQ(target->x(), 0);
    frame(250);
    EXPECT_DOUBLE_EQ(target->x(), 25);
    frame(750);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreTakenAtTheStart) {
    // Start values are read when the delay ends: from −100 to 20, half way is −100 + 120 · 0.5 =
    // −40.
    Actuate::tween(target, 1.0, {.y = 20})->delay(0.5)->ease([](double k) { return k; });
    frame(300);
    EXPECT_EQ(target->y(), 0);
    target->setY(-100);  // moved during the delay: the tween starts from here
    frame(200);
    EXPECT_EQ(target->y(), -100);
    frame(500);
    EXPECT_DOUBLE_EQ(target->y(), -40);
    frame(500);
    EXPECT_EQ(target->y(), 20);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextStepNotAtOnce) {
    int completed = 0;
    Actuate::tween(target, 0, {.alpha = 0})->onComplete([&] { ++completed; });
    EXPECT_EQ(target->alpha(), 1);
    EXPECT_EQ(completed, 0);
    // Even a 0 ms frame is a step, and it writes the end value and completes.
    frame(0);
    EXPECT_EQ(target->alpha(), 0);
    EXPECT_EQ(completed, 1);
}

// The menu's closing fade is taken over by the opening one: the closing tween's callback
// (which would hide the menu just opened) must not run.
TEST_F(TweenTest, OverwrittenTweenNeverCallsItsCompletion) {
    int closed = 0;
    int opened = 0;
    Actuate::tween(target, 0.3, {.alpha = 0})->onComplete([&] { ++closed; });
    frames(3);
    // Taking over the first tween's only property keeps its onComplete from ever running.
    Actuate::tween(target, 0.5, {.alpha = 1})->onComplete([&] { ++opened; });
    frames(30);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(target->alpha(), 1);
}

TEST_F(TweenTest, OverwriteTakesOnlyTheSharedProperties) {
    int firstDone = 0;
    Actuate::tween(target, 0.5, {.x = 100, .alpha = 0})->onComplete([&] { ++firstDone; });
    // At 100 ms the first tween is at k = 0.2, expo 1 − 2^−2 = 0.75, so alpha stands at 0.25; 400
    // ms into the second, k = 0.4 gives 1 − 2^−4.
    frame(100);
    Actuate::tween(target, 1.0, {.alpha = 0.5});
    frame(400);
    // The first tween keeps its x and completes; alpha follows the second one only, from
    // where the first had left it (0.25) at the second one's first step.
    EXPECT_EQ(target->x(), 100);
    EXPECT_EQ(firstDone, 1);
    EXPECT_DOUBLE_EQ(target->alpha(), 0.25 + 0.25 * (1 - 1.0 / 16));
    frame(600);
    EXPECT_EQ(target->alpha(), 0.5);
}

TEST_F(TweenTest, WithoutOverwriteBothTweensRun) {
    int done = 0;
    Actuate::tween(target, 0.2, {.alpha = 0})->onComplete([&] { ++done; });
    // The fourth argument false turns overwriting off, so both tweens of alpha run and complete.
    Actuate::tween(target, 0.4, {.alpha = 0.5}, false)->onComplete([&] { ++done; });
    frames(20);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, OverwriteLeavesOtherTargetsAlone) {
    auto other = kit::make<kit::DisplayObject>();
    int done = 0;
    Actuate::tween(target, 0.2, {.alpha = 0})->onComplete([&] { ++done; });
    Actuate::tween(other, 0.2, {.alpha = 0})->onComplete([&] { ++done; });
    frames(10);
    EXPECT_EQ(done, 2);
}

// The save panel fades in, and its completion starts the fade-out of the same panel.
TEST_F(TweenTest, TweenStartedFromACompletionOnTheSameTargetSurvives) {
    target->setAlpha(0);
    bool hidden = false;
    Actuate::tween(target, 0.3, {.alpha = 1})->onComplete([&] {
        EXPECT_EQ(target->alpha(), 1);
        Actuate::tween(target, 0.3, {.alpha = 0})->onComplete([&] { hidden = true; });
    });
    frames(20);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(target->alpha(), 0);
}

TEST_F(TweenTest, DetachedTargetKeepsRunningAndIsHeldUntilTheEnd) {
    auto parent = kit::make<kit::DisplayObjectContainer>();
    auto child = parent->addChild(kit::make<kit::DisplayObject>());
    child->setY(-200);
    std::weak_ptr<kit::DisplayObject> weak = child;
    // The tween holds child: after it leaves its parent and the test drops its pointers it still
    // moves, and it is released once the tween ends at 0.5 + 1.3 = 1.8 s.
    Actuate::tween(child, 1.3, {.y = 20})->delay(0.5)->ease(kit::Elastic::easeOut);
    frame(300);
    parent->removeChild(child);
    child.reset();
    parent.reset();
    frame(700);
    ASSERT_FALSE(weak.expired());
    EXPECT_NE(weak.lock()->y(), -200);
    frame(1000);
    EXPECT_TRUE(weak.expired());
}

TEST_F(TweenTest, PauseFreezesAndResumeContinuesFromTheSamePoint) {
    Actuate::tween(target, 1.0, {.x = 100})->ease([](double k) { return k; });
    frame(250);
    Actuate::pauseAll();
    frame(5000);
    // The 5000 ms paused frame does not count; after resume, 250 ms more brings k to 0.5.
    EXPECT_DOUBLE_EQ(target->x(), 25);
    Actuate::resumeAll();
    frame(250);
    EXPECT_DOUBLE_EQ(target->x(), 50);
}

TEST_F(TweenTest, NullTargetGivesAnInertDescriptor) {
    std::vector<std::string> lines;
    // A null target is reported with one trace line, and the descriptor returned still takes
    // onComplete but never runs it.
    kit::setTraceSink([&](const std::string& line) { lines.push_back(line); });
    int done = 0;
    auto t = Actuate::tween(nullptr, 0.1, {.x = 1})->onComplete([&] { ++done; });
    frames(5);
    EXPECT_FALSE(t->active());
    EXPECT_EQ(done, 0);
    // Cleared before lines goes out of scope, so later traces cannot reach it.
    kit::setTraceSink(nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(TweenTest, StageResetDropsRunningTweensWithoutCompleting) {
    int done = 0;
    auto t = Actuate::tween(target, 0.1, {.x = 1})->onComplete([&] { ++done; });
    // Reset drops the tween before its first step: x stays 0 and onComplete never runs.
    kit::FrameLoop::instance().reset();
    frames(5);
    EXPECT_FALSE(t->active());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(target->x(), 0);
}

}  // namespace
