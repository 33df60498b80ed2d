#pragma once
#include <memory>

#include "kit/base/FrameLoop.h"
#include "kit/timing/Ease.h"
#include "kit/timing/Tween.h"

namespace kit {

// Tweens of display-object properties, stepped once per frame by the kit clock.
//
// A tween takes its start values when it starts (after its delay), moves through its ease
// (exponential ease-out unless another is set) and sets the exact end values on its last
// step. It keeps its target alive and runs whether or not the target is on the stage.
class Actuate {
  public:
    // With `overwrite`, running tweens of the same target give up the properties that the new
    // one animates; one left with none stops at once, without its completion callback.
    // A duration of 0 (or less) completes on the next step.
    static std::shared_ptr<Tween> tween(std::shared_ptr<DisplayObject> target, double seconds,
                                        const TweenProps& props, bool overwrite = true);

    // Freezes every running tween where it is; resuming continues from the same point.
    static void pauseAll();
    static void resumeAll();

    // Drops every tween without completing it (a stage being torn down).
    static void stopAll();
};

// The tweens' share of every frame: running tweens step; a reset drops them all.
FrameStep tweenFrameStep();

}  // namespace kit
