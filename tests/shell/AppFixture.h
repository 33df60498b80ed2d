#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/display/DisplayObject.h"
#include "kit/geom/Point.h"
#include "shell/Wavelorn.h"

namespace shelltest {

// The whole app on a headless stage: the generated asset set, the virtual clock from 0 at the
// start, no data server, a recorder in place of the desktop's URL opener and trace lines
// captured. The app is started as the start-up does it: the main class's static "main" found
// by name. Touch events are raised when `touch` is set before SetUp runs.
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the main class and runs the start-up callback, which finds its "main".
    void start();
    // Drops the app and starts a new headless stage (clock at 0) with every cache empty.
    void freshStage();
    // Frames until the first frame after the splash's end; fails the test if it never ends.
    void passSplash();
    // Frames for `ms` of the virtual clock.
    static void runFor(int ms);
    static void step(int frames = 1);

    // A press and release at a stage point: the mouse, or finger `finger` in touch mode.
    void tap(kit::Point at, int finger = 1);
    void press(kit::Point at, int finger = 1);
    void move(kit::Point at, int finger = 1);
    void lift(kit::Point at, int finger = 1);
    // The stage point at the middle of the object's bounds.
    static kit::Point centreOf(const kit::DisplayObject& object);

    // The event types for which the stage has a listener, among every type the kit raises.
    static std::vector<std::string> stageListenerTypes();
    // The asset id of the sound effect played last through the sound manager; empty after
    // forgetLastEffect.
    static std::string lastEffect();
    static void forgetLastEffect();

    bool touch = false;
    std::shared_ptr<wavelorn::Wavelorn> app;
    std::vector<std::string> traces;
    std::vector<std::string> opened;
};

// Names the cases of a test run once with the mouse and once with touch events.
std::string pointerName(const ::testing::TestParamInfo<bool>& info);

}  // namespace shelltest
