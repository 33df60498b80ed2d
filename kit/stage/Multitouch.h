#pragma once
#include <string>

namespace kit {

namespace MultitouchInputMode {
inline constexpr const char* NONE = "none";
inline constexpr const char* GESTURE = "gesture";
inline constexpr const char* TOUCH_POINT = "touchPoint";
}  // namespace MultitouchInputMode

// Whether touch events are raised is decided once, when the kit starts (a touch device is
// present, or the KIT_TOUCH setting says so), and never changes during the run: the app
// registers and removes its listeners by it.
class Multitouch {
  public:
    static bool supportsTouchEvents();
    static const std::string& inputMode();
    static void setInputMode(std::string mode);

    // Called by the kit at start-up; later calls change nothing.
    static void decide(bool touchDevicePresent);
    // Tests pick the mode before the stage is built; it holds until the next override.
    static void overrideForTesting(bool supportsTouch);
};

}  // namespace kit
