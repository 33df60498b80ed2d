#pragma once
#include <cstdint>

namespace kit {

// Milliseconds since the process started, from a monotonic clock. Tests switch to a virtual
// clock that only moves when they advance it.
class Clock {
  public:
    static int64_t nowMs();
    static void useVirtual(int64_t startMs = 0);
    static void useReal();
    static bool isVirtual();
    static void advance(int64_t ms);
    // Where the real clock counts from, in nanoseconds on the system's monotonic clock.
    static int64_t realOriginNs();
};

}  // namespace kit
