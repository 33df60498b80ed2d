#include "kit/base/Clock.h"

#include <chrono>

namespace kit {
namespace {
// Initialised during static initialisation, i.e. at process start, so that the splash timing
// counts from the start of the process and not from the window's creation.
const auto processStart = std::chrono::steady_clock::now();
bool virtualMode = false;
int64_t virtualNow = 0;
}  // namespace

int64_t Clock::nowMs() {
    if (virtualMode) return virtualNow;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 processStart)
        .count();
}

void Clock::useVirtual(int64_t startMs) {
    virtualMode = true;
    virtualNow = startMs;
}

void Clock::useReal() {
    virtualMode = false;
}
bool Clock::isVirtual() {
    return virtualMode;
}
void Clock::advance(int64_t ms) {
    virtualNow += ms;
}

int64_t Clock::realOriginNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(processStart.time_since_epoch())
        .count();
}

}  // namespace kit
