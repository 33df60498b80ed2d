/*
 * Keeps the touch decision in file-level state. decide sets it at most once, from the device or
 * from a non-empty KIT_TOUCH, where "0" turns touch off and any other value turns it on.
 * overrideForTesting marks the decision as made, so a later decide leaves the test's choice in
 * place.
 */
#include "kit/stage/Multitouch.h"

#include <cstdlib>
#include <cstring>

namespace kit {

namespace {
bool decided = false;
bool supported = false;
std::string mode = MultitouchInputMode::GESTURE;
}  // namespace

bool Multitouch::supportsTouchEvents() {
    return supported;
}
const std::string& Multitouch::inputMode() {
    return mode;
}
void Multitouch::setInputMode(std::string m) {
    mode = std::move(m);
}

void Multitouch::decide(bool touchDevicePresent) {
    if (decided) return;
    decided = true;
    supported = touchDevicePresent;
    if (const char* s = std::getenv("KIT_TOUCH"); s && *s) supported = std::strcmp(s, "0") != 0;
}

void Multitouch::overrideForTesting(bool supportsTouch) {
    decided = true;
    supported = supportsTouch;
}

}  // namespace kit
