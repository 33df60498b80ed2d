/*
 * Chooses the window's wait after each frame.
 */
#include "kit/stage/FramePacing.h"

#include <algorithm>

namespace kit {

FrameSleep sleepAfterFrame(int64_t toNextBeatMs, int64_t toNextDueMs, bool presented) {
    const int64_t beat = std::max<int64_t>(toNextBeatMs, 0);
    // Waits one beat, clamped at zero, after a presented frame or when work falls due within that
    // beat.
    if (presented || toNextDueMs <= beat) return {beat, false};
    return {std::min(toNextDueMs, kLongestIdleMs), true};
}

}  // namespace kit
