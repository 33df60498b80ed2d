/*
 * Declares pointer event types that only carry data: their type strings, the pointer position in
 * stage and in target coordinates, and, for touches, the touch point's id. Both default to
 * bubbling, unlike a plain Event, so a dispatch reaches the target's ancestors as well. A
 * member-function listener taking one of these types receives it through a dynamic_cast, and any
 * other event sent to it throws.
 */
#pragma once
#include "kit/events/Event.h"

namespace kit {

// Mouse events carry the pointer in stage coordinates and in the target's own coordinates.
class MouseEvent : public Event {
  public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_OUT = "mouseOut";

    // All positions default to 0, so the caller must supply both pairs for them to mean anything.
    MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0,
               double localY = 0, double stageX = 0, double stageY = 0)
        : Event(std::move(type), bubbles, cancelable),
          localX(localX),
          localY(localY),
          stageX(stageX),
          stageY(stageY) {}

    double localX;
    double localY;
    double stageX;
    double stageY;
};

class TouchEvent : public Event {
  public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_OUT = "touchOut";

    TouchEvent(std::string type, bool bubbles = true, bool cancelable = false, int touchPointID = 0,
               double localX = 0, double localY = 0, double stageX = 0, double stageY = 0)
        : Event(std::move(type), bubbles, cancelable),
          touchPointID(touchPointID),
          localX(localX),
          localY(localY),
          stageX(stageX),
          stageY(stageY) {}

    // Tells touch sequences apart; 0 unless the constructor is given another id.
    int touchPointID;
    double localX;
    double localY;
    double stageX;
    double stageY;
};

}  // namespace kit
