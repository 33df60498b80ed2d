/*
 * Drags and throws a sprite along the axis that `dir` names. A press records where the pointer
 * grips the content and starts a stage move listener. Moves then make the content follow the
 * pointer. A release on the stage, or an out event that has left the whole scroller, ends the
 * drag. Every frame, update measures the speed while dragging, or glides and damps it otherwise.
 * axis() hands back the chosen axis's position and pointer, with pointers to its own speed fields,
 * so one code path serves both directions. The listeners exist only while the scroller is on the
 * stage: they are added in onAdded and removed in onRemoved.
 */
#include "shell/ThrowScroller.h"

#include <cmath>

#include "kit/events/PointerEvents.h"
#include "kit/stage/Lib.h"

namespace wavelorn {

namespace {
// A glide slower than half a pixel a frame stops outright, because damping alone would never reach
// zero. At inertia 0.95, a throw of 10 pixels a frame drops below 0.5 after 59 frames, since
// 10·0.95^n < 0.5 needs n > 58.4.
constexpr double kStopSpeed = 0.5;
}  // namespace

ThrowScroller::ThrowScroller() {
    lastYPos = currentYPos = y();
    lastXPos = currentXPos = x();
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &ThrowScroller::onAdded);
    addEventListener(kit::Event::REMOVED_FROM_STAGE, this, &ThrowScroller::onRemoved);
}

// The speed fields come back as pointers into this object, so callers update velocityX or
// velocityY in place. Without a stage the pointer reads as 0.
bool ThrowScroller::axis(Axis& out) {
    const kit::Stage* stage = kit::Lib::stage();
    if (dir == "H") {
        out = {x(), stage ? stage->pointerX() : 0, &velocityX, &lastXPos, &currentXPos, minX, maxX};
        return true;
    }
    if (dir == "V") {
        out = {y(), stage ? stage->pointerY() : 0, &velocityY, &lastYPos, &currentYPos, minY, maxY};
        return true;
    }
    return false;
}

void ThrowScroller::setPosition(double value) {
    if (dir == "H") setX(value);
    if (dir == "V") setY(value);
}

// A position past a bound is set exactly onto it. The speed is left alone, so a glide into a bound
// stays pinned there until damping runs it down.
void ThrowScroller::clamp() {
    Axis a;
    if (!axis(a)) return;
    if (a.position <= a.min) {
        setPosition(a.min);
    } else if (a.position >= a.max) {
        setPosition(a.max);
    }
}

// Presses are heard on the scroller itself, but releases are heard on the stage, so letting go
// anywhere ends a drag. Frame steps come from the stage as well.
void ThrowScroller::onAdded(kit::Event&) {
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &ThrowScroller::mDown);
    addEventListener(kit::MouseEvent::MOUSE_OUT, this, &ThrowScroller::mUp);
    if (kit::Stage* stage = kit::Lib::stage()) {
        stage->addEventListener(kit::Event::ENTER_FRAME, this, &ThrowScroller::update);
        stage->addEventListener(kit::MouseEvent::MOUSE_UP, this, &ThrowScroller::mUp);
    }
}

void ThrowScroller::onRemoved(kit::Event&) {
    removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &ThrowScroller::mDown);
    removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &ThrowScroller::mUp);
    if (kit::Stage* stage = kit::Lib::stage()) {
        stage->removeEventListener(kit::Event::ENTER_FRAME, this, &ThrowScroller::update);
        stage->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &ThrowScroller::mUp);
    }
    // A drag under way ends here: off the stage nothing would ever release it.
    if (isDragging) endDrag();
}

void ThrowScroller::mDown(kit::Event&) {
    isDragging = true;
    Axis a;
    if (axis(a)) {
        // The offset keeps the grip point. With content at y -200 pressed at pointer 300, the
        // offset is 500; a move to pointer 250 then sets y to 250 - 500 = -250.
        offset = a.pointer - a.position;
        // Each press measures its own speed, from where it began.
        *a.lastPos = a.pointer;
        *a.currentPos = a.pointer;
        *a.velocity = 0;
    }
    if (kit::Stage* stage = kit::Lib::stage()) {
        // A press whose release never came is still registered: one drag, one listener.
        stage->removeEventListener(kit::MouseEvent::MOUSE_MOVE, this, &ThrowScroller::onMove);
        stage->addEventListener(kit::MouseEvent::MOUSE_MOVE, this, &ThrowScroller::onMove);
    }
}

void ThrowScroller::onMove(kit::Event&) {
    Axis a;
    if (!axis(a)) return;
    setPosition(a.pointer - offset);
    clamp();
}

void ThrowScroller::mUp(kit::Event& event) {
    // Crossing from the content's background onto an icon, or between icons, raises an out
    // event while the finger is still down; only leaving the scroller's whole area ends a drag.
    if (event.type() == kit::MouseEvent::MOUSE_OUT) {
        const kit::Stage* stage = kit::Lib::stage();
        if (stage && hitTestPoint(stage->pointerX(), stage->pointerY())) return;
    }
    endDrag();
}

// Only the move handler goes; update keeps gliding with the last measured speed.
void ThrowScroller::endDrag() {
    isDragging = false;
    kit::Stage* stage = kit::Lib::stage();
    if (stage && stage->hasEventListener(kit::MouseEvent::MOUSE_MOVE)) {
        stage->removeEventListener(kit::MouseEvent::MOUSE_MOVE, this, &ThrowScroller::onMove);
    }
}

// While dragging, the speed is the pointer's movement since the previous frame, and it is damped
// the same frame. With the pointer at 300 and then 288, the speed is -12 and becomes -11.4, so a
// release glides from -11.4.
void ThrowScroller::update(kit::Event&) {
    Axis a;
    if (!axis(a)) return;
    if (isDragging) {
        *a.lastPos = *a.currentPos;
        *a.currentPos = a.pointer;
        *a.velocity = *a.currentPos - *a.lastPos;
    } else {
        setPosition(a.position + *a.velocity);
    }
    clamp();
    *a.velocity = *a.velocity * inertia;
    if (std::abs(*a.velocity) < kStopSpeed) *a.velocity = 0;
}

}  // namespace wavelorn
