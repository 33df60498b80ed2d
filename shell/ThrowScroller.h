#pragma once
#include <string>

#include "kit/display/Sprite.h"
#include "kit/events/Event.h"

namespace wavelorn {

// A sprite whose content is dragged along one axis and thrown: after the release it glides on
// at the speed of the last frame's pointer movement, slowing by `inertia` each frame, and is
// always kept between its bounds. It moves itself; the owner adds the content as children and
// sets `dir` and the bounds.
class ThrowScroller : public kit::Sprite {
  public:
    ThrowScroller();

    // Follows the pointer while a press lasts.
    virtual void onMove(kit::Event& event);
    // Ends a press: on the stage's release, or when the pointer has left the scroller.
    virtual void mUp(kit::Event& event);
    virtual void mDown(kit::Event& event);
    // Once per frame: measures the speed while dragging, glides otherwise.
    virtual void update(kit::Event& event);
    virtual void onRemoved(kit::Event& event);
    virtual void onAdded(kit::Event& event);

    double inertia = 0.95;
    double offset = 0;
    bool isDragging = false;
    double velocityY = 0;
    double lastYPos = 0;
    double currentYPos = 0;
    double maxY = 0;
    double minY = 0;
    double velocityX = 0;
    double lastXPos = 0;
    double currentXPos = 0;
    double maxX = 0;
    double minX = 0;
    // "H" moves x, "V" moves y; anything else moves nothing.
    std::string dir = "H";

  private:
    struct Axis {
        double position;
        double pointer;
        double* velocity;
        double* lastPos;
        double* currentPos;
        double min;
        double max;
    };
    // The axis picked by `dir`, or false when it names none.
    bool axis(Axis& out);
    void setPosition(double value);
    void clamp();
    void endDrag();
};

}  // namespace wavelorn
