#pragma once
#include <cstdint>

namespace kit {

// How the window waits after a frame before running the next one.
struct FrameSleep {
    int64_t ms = 0;             // how long, at most
    bool wakesOnInput = false;  // input (or FrameLoop::wake) ends the wait early
};

// Even with nothing due, a frame runs at least this often.
constexpr int64_t kLongestIdleMs = 1000;

// Freed memory waits for an idle moment to go back to the system, but no longer than this
// while something keeps moving.
constexpr int64_t kLongestCollectionWaitMs = 5000;

// After a frame: `toNextBeatMs` until the next frame of the regular rate (negative when
// behind), `toNextDueMs` until a frame step next has work (FrameLoop::kNothingDue for never),
// `presented` whether the frame showed anything. While something moves or is due by the next
// beat, frames keep the regular rate; otherwise the window sleeps until input arrives or the
// work falls due, since every frame in between would do nothing.
FrameSleep sleepAfterFrame(int64_t toNextBeatMs, int64_t toNextDueMs, bool presented);

}  // namespace kit
