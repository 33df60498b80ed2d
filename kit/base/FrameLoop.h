#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// One service's share of every frame: `run` at the frame's time, `reset` when a stage is torn
// down (tests build a fresh stage per case) so that the service drops what it holds.
struct FrameStep {
    std::string name;
    std::function<void(int64_t nowMs)> run;
    std::function<void()> reset;  // may be empty
    // The kit-clock time at which the step next has work: `nowMs` (or earlier) for this very
    // frame, FrameLoop::kNothingDue when it waits for nothing. Empty: work on every frame.
    std::function<int64_t(int64_t nowMs)> nextDue;
};

// Drives one frame at a time; the window and the headless stage both call `runFrame`. It
// knows no service: the stage hands it the kit's steps, in the order they run, when it
// starts (kit/stage/KitStartup). Until then a frame does nothing but count.
class FrameLoop {
  public:
    static FrameLoop& instance();

    static constexpr int64_t kNothingDue = std::numeric_limits<int64_t>::max();

    // Replaces the steps; they run in the order given.
    void setSteps(std::vector<FrameStep> steps);
    const std::vector<FrameStep>& steps() const { return *steps_; }

    // Runs every step once, at the kit clock's current time.
    void runFrame();
    uint64_t frameCount() const { return frames_; }

    // Resets every step.
    void reset();

    // The earliest time at which a step has work (see FrameStep::nextDue): a window may sleep
    // until then, or until input arrives, instead of running frames that would do nothing.
    int64_t nextDueMs(int64_t nowMs) const;

    // Wakes a window sleeping between frames; callable from any thread (a sound that ends on
    // the audio thread). The window installs the waker for as long as it is open.
    static void wake();
    static void setWaker(void (*waker)());

  private:
    // Shared, so that a frame keeps running the list it started with when a step replaces it.
    std::shared_ptr<const std::vector<FrameStep>> steps_ =
        std::make_shared<const std::vector<FrameStep>>();
    uint64_t frames_ = 0;
};

}  // namespace kit
