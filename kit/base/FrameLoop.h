#pragma once
#include <cstdint>
#include <functional>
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
};

// Drives one frame at a time; the window and the headless stage both call `runFrame`. It
// knows no service: the stage hands it the kit's steps, in the order they run, when it
// starts (kit/stage/KitStartup). Until then a frame does nothing but count.
class FrameLoop {
  public:
    static FrameLoop& instance();

    // Replaces the steps; they run in the order given.
    void setSteps(std::vector<FrameStep> steps);
    const std::vector<FrameStep>& steps() const { return *steps_; }

    // Runs every step once, at the kit clock's current time.
    void runFrame();
    uint64_t frameCount() const { return frames_; }

    // Resets every step.
    void reset();

  private:
    // Shared, so that a frame keeps running the list it started with when a step replaces it.
    std::shared_ptr<const std::vector<FrameStep>> steps_ =
        std::make_shared<const std::vector<FrameStep>>();
    uint64_t frames_ = 0;
};

}  // namespace kit
