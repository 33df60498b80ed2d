// A window runs frames at the stage's rate only while something can change; otherwise it
// sleeps until input arrives or the next piece of work falls due.
#include <gtest/gtest.h>

#include "kit/base/Clock.h"
#include "kit/base/FrameLoop.h"
#include "kit/base/Trace.h"
#include "kit/display/Sprite.h"
#include "kit/net/URLLoader.h"
#include "kit/stage/FramePacing.h"
#include "kit/stage/Lib.h"
#include "kit/timing/Actuate.h"
#include "kit/timing/Timer.h"

using namespace kit;

namespace {

constexpr int64_t kNever = FrameLoop::kNothingDue;

int64_t dueIn() {
    const int64_t now = Clock::nowMs();
    const int64_t due = FrameLoop::instance().nextDueMs(now);
    return due == kNever ? kNever : due - now;
}

class IdleFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        setTraceSink([](const std::string&) {});
        Lib::createHeadless();
        Lib::step();
    }
    void TearDown() override {
        Lib::shutdown();
        setTraceSink(nullptr);
    }
};

TEST_F(IdleFrames, AStillStageHasNothingDue) {
    auto sprite = make<Sprite>();
    Lib::current()->addChild(sprite);
    Lib::step(3);
    EXPECT_EQ(dueIn(), kNever);
}

// Timers are due at their time; a tween (also while it waits out its delay), an "enterFrame"
// listener and a transfer under way need every frame; each, once over, leaves nothing due.
TEST_F(IdleFrames, WorkInAnyServiceIsDue) {
    auto timer = Timer::create(500);
    timer->run = [] {};
    EXPECT_EQ(dueIn(), 500);
    timer->stop();
    EXPECT_EQ(dueIn(), kNever);

    auto sprite = make<Sprite>();
    Lib::current()->addChild(sprite);
    Actuate::tween(sprite, 0.1, {.alpha = 0.5})->delay(1);
    EXPECT_EQ(dueIn(), 0);
    Lib::step(40);
    EXPECT_EQ(dueIn(), kNever);

    auto token = sprite->addEventListener(Event::ENTER_FRAME, [](Event&) {});
    EXPECT_EQ(dueIn(), 0);
    sprite->removeEventListener(Event::ENTER_FRAME, token);
    EXPECT_EQ(dueIn(), kNever);

    auto loader = make<URLLoader>();
    bool failed = false;
    loader->addEventListener(Event::IO_ERROR, [&](Event&) { failed = true; });
    loader->load(URLRequest("ftp://127.0.0.1/refused"));
    EXPECT_EQ(dueIn(), 0);
    Lib::step(2);
    EXPECT_TRUE(failed);
    EXPECT_EQ(dueIn(), kNever);
}

TEST(FramePacing, SleepsPastTheBeatOnlyWhenNothingChangesBeforeIt) {
    struct Case {
        int64_t toBeat, toDue;
        bool presented;
        FrameSleep expected;
    };
    const Case cases[] = {
        {20, 0, false, {20, false}},                  // a step works every frame
        {20, 15, false, {20, false}},                 // work due before the beat
        {20, kNever, true, {20, false}},              // the frame showed something
        {-5, 0, false, {0, false}},                   // behind: no sleep at all
        {20, 400, false, {400, true}},                // a timer ahead: sleep until it
        {20, kNever, false, {kLongestIdleMs, true}},  // nothing due: a frame now and then
        {-5, kNever, false, {kLongestIdleMs, true}},
    };
    for (const Case& c : cases) {
        const FrameSleep got = sleepAfterFrame(c.toBeat, c.toDue, c.presented);
        EXPECT_EQ(got.ms, c.expected.ms) << c.toBeat << " " << c.toDue << " " << c.presented;
        EXPECT_EQ(got.wakesOnInput, c.expected.wakesOnInput)
            << c.toBeat << " " << c.toDue << " " << c.presented;
    }
}

}  // namespace
