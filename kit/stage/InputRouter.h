#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "kit/display/Stage.h"

namespace kit {

// Turns pointer input in stage coordinates into mouse and touch events on the display list.
// The target is the topmost interactive object under the pointer (or the stage). The first
// finger down is the primary touch: it also raises the mouse events (before its touch
// event) and moves the stage's pointer; other fingers raise touch events only.
class InputRouter {
  public:
    explicit InputRouter(Stage* stage) : stage_(stage) {}

    void mouseDown(double x, double y);
    void mouseMove(double x, double y);
    void mouseUp(double x, double y);

    // `finger` is the device's own id for the finger; touch ids handed to the app are the
    // smallest free non-negative integers.
    void touchBegin(int64_t finger, double x, double y);
    void touchMove(int64_t finger, double x, double y);
    void touchEnd(int64_t finger, double x, double y);
    // Lifts every finger where it was last seen: used when the window loses the input, so a
    // lift that never arrives cannot leave a finger down (and every later finger secondary).
    void releaseAllFingers();

    // The interactive object that a press at this stage point would target.
    DisplayObject* targetAt(double x, double y) const;

    int fingersDown() const { return static_cast<int>(fingers_.size()); }

  private:
    struct Finger {
        int touchId;
        bool primary;
        std::weak_ptr<const void> lastTargetLife;
        DisplayObject* lastTargetRaw = nullptr;
        double x = 0, y = 0;  // last known position
    };

    void dispatchMouse(const char* type, double x, double y);
    void dispatchTouch(const char* type, Finger& f, double x, double y);
    void mouseOutIfChanged(DisplayObject* target, double x, double y);
    void touchOutIfChanged(Finger& f, DisplayObject* target, double x, double y);
    int freeTouchId() const;
    // targetAt, unless nothing that decides it changed since the last look-up at this point.
    DisplayObject* lookUpTarget(double x, double y);

    Stage* stage_;
    std::map<int64_t, Finger> fingers_;
    std::weak_ptr<const void> mouseTargetLife_;
    DisplayObject* mouseTargetRaw_ = nullptr;

    struct Lookup {
        double x = 0, y = 0;
        uint64_t stamp = 0, pixels = 0, inputSetting = 0;
        DisplayObject* target = nullptr;  // null: none kept
        std::weak_ptr<const void> life;
    };
    Lookup lookup_;
};

}  // namespace kit
