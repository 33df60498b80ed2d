#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace kit {

// The steps of one frame, in the order they run: input is dispatched, due timers run,
// finished loads report, "enterFrame" is broadcast and tweens step, then the stage is drawn.
enum class FramePhase { Input, Timers, Loads, Sound, EnterFrame, Tweens, Render };

// Drives one frame at a time; the window and the headless stage both call `runFrame`.
// Services (timers, loaders, tweens, sound) hook themselves in on first use.
class FrameLoop {
  public:
    using Step = std::function<void(int64_t nowMs)>;

    static FrameLoop& instance();

    // Adds a step to a phase; steps of one phase run in the order they were added.
    void addStep(FramePhase phase, Step step);
    // Runs every phase once, at the kit clock's current time.
    void runFrame();
    uint64_t frameCount() const { return frames_; }

    // Called when a stage is torn down (tests build a fresh stage per case), so services can
    // drop what they hold.
    void addResetHook(std::function<void()> hook);
    void reset();

  private:
    std::vector<std::pair<FramePhase, Step>> steps_;
    std::vector<std::function<void()>> resetHooks_;
    uint64_t frames_ = 0;
};

}  // namespace kit
