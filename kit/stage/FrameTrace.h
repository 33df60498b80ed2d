#pragma once
#include <cstdint>

namespace kit {

// Start-up timing for scripts: with KIT_FRAME_TRACE set (to anything but "0"), every frame
// that the window presents writes one line to standard error:
//
//   kit-frame <n> begin <ms> present <ms> area <pixels> monotonic-ns <ns>
//
// <n> counts presented frames from 1; the two ms values are on the kit's clock (milliseconds
// since the process started, fractional): when the frame began and when its pixels reached
// the window; area is how many stage pixels the frame repainted (a new screen repaints the
// whole stage, an animation only its box); monotonic-ns is the present time on the system's
// monotonic clock, so a script can relate it to the moment it started the process. Frames
// that change nothing on the screen are not presented and write nothing.
class FrameTrace {
  public:
    FrameTrace();
    void frameBegins();
    void framePresented(int64_t area);
    bool enabled() const { return enabled_; }

  private:
    bool enabled_ = false;
    uint64_t presented_ = 0;
    int64_t beginNs_ = 0;
};

}  // namespace kit
