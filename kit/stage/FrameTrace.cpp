/*
 * Writes one timing line to standard error for each presented frame, and only when the environment
 * setting is on. The constructor reads that setting once. frameBegins stores the steady-clock
 * start time. framePresented numbers the frame, converts both times to the kit clock's
 * milliseconds and prints them with the area.
 */
#include "kit/stage/FrameTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "kit/base/Clock.h"

namespace kit {

namespace {

int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double kitClockMs(int64_t ns) {
    return double(ns - Clock::realOriginNs()) / 1e6;
}

}  // namespace

FrameTrace::FrameTrace() {
    const char* setting = std::getenv("KIT_FRAME_TRACE");
    enabled_ = setting && *setting && std::string_view(setting) != "0";
}

void FrameTrace::frameBegins() {
    if (enabled_) beginNs_ = monotonicNs();
}

void FrameTrace::framePresented(int64_t area) {
    if (!enabled_) return;
    const int64_t now = monotonicNs();
    std::fprintf(stderr, "kit-frame %llu begin %.3f present %.3f area %lld monotonic-ns %lld\n",
                 static_cast<unsigned long long>(++presented_), kitClockMs(beginNs_),
                 kitClockMs(now), static_cast<long long>(area), static_cast<long long>(now));
    // Flushed so each line is out before the next frame starts.
    std::fflush(stderr);
}

}  // namespace kit
