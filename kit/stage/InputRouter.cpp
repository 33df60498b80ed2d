#include "kit/stage/InputRouter.h"

#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "kit/events/PointerEvents.h"
#include "kit/stage/Multitouch.h"

namespace kit {

namespace {

// Whether anything visible in this subtree lies under the point (given in the object's
// parent's coordinates).
bool subtreeHits(const DisplayObject& o, const Point& inParent) {
    if (!o.visible()) return false;
    Matrix inv;
    if (!o.localMatrix().invert(inv)) return false;
    Point p = inv.apply(inParent);
    if (const Graphics* g = o.graphicsContent(); g && g->hits(p.x, p.y)) return true;
    if (const Bitmap* b = o.asBitmap()) return b->contentBounds().contains(p.x, p.y);
    if (const DisplayObjectContainer* c = o.asContainer())
        for (const auto& child : c->children())
            if (subtreeHits(*child, p)) return true;
    return false;
}

// The interactive target inside container `c` for a point in c's coordinates, or null.
// Bitmaps and shapes are never targets: a hit on them goes to their container. A candidate
// that does not take pointer input lets the point pass through to what lies beneath.
DisplayObject* findTarget(const DisplayObjectContainer& c, const Point& p) {
    const auto& children = c.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        DisplayObject& child = **it;
        if (!child.visible()) continue;
        auto* container = child.asContainer();
        if (container) {
            if (!container->mouseChildren()) {
                if (container->mouseEnabled() && subtreeHits(child, p)) return &child;
                continue;
            }
            Matrix inv;
            if (!child.localMatrix().invert(inv)) continue;
            if (DisplayObject* t = findTarget(*container, inv.apply(p))) return t;
            continue;
        }
        const InteractiveObject* interactive = child.asInteractive();
        if (subtreeHits(child, p)) {
            if (interactive) {
                if (interactive->mouseEnabled()) return &child;
            } else if (c.mouseEnabled()) {
                return const_cast<DisplayObjectContainer*>(&c);
            }
        }
    }
    if (const Graphics* g = c.graphicsContent(); g && c.mouseEnabled() && g->hits(p.x, p.y))
        return const_cast<DisplayObjectContainer*>(&c);
    return nullptr;
}

}  // namespace

DisplayObject* InputRouter::targetAt(double x, double y) const {
    // The stage's own transform is the identity: stage coordinates are its coordinates.
    if (DisplayObject* t = findTarget(*stage_, {x, y})) return t;
    return stage_;
}

DisplayObject* InputRouter::lookUpTarget(double x, double y) {
    // A move raises up to four look-ups at one point (the out events and the dispatches of the
    // mouse and of the touch); they agree unless a handler changed the tree in between.
    Lookup now{x,
               y,
               DisplayObject::latestChangeStamp(),
               BitmapData::latestVersion(),
               DisplayObject::latestInputSetting(),
               nullptr,
               {}};
    if (lookup_.target && lookup_.x == now.x && lookup_.y == now.y && lookup_.stamp == now.stamp &&
        lookup_.pixels == now.pixels && lookup_.inputSetting == now.inputSetting &&
        !lookup_.life.expired())
        return lookup_.target;
    now.target = targetAt(x, y);
    now.life = now.target->lifeToken();
    lookup_ = std::move(now);
    return lookup_.target;
}

void InputRouter::dispatchMouse(const char* type, double x, double y) {
    // Looked up again: the out event just raised may have changed the tree under the pointer.
    DisplayObject* target = lookUpTarget(x, y);
    Point local = target->globalToLocal({x, y});
    MouseEvent e(type, true, false, local.x, local.y, x, y);
    target->dispatchEvent(e);
}

void InputRouter::mouseOutIfChanged(DisplayObject* target, double x, double y) {
    DisplayObject* old = mouseTargetRaw_;
    bool oldAlive = old && !mouseTargetLife_.expired();
    mouseTargetRaw_ = target;
    mouseTargetLife_ = target ? target->lifeToken() : std::weak_ptr<const void>();
    if (!oldAlive || old == target || !old->stage()) return;
    auto keep = old->weak_from_this().lock();
    Point local = old->globalToLocal({x, y});
    MouseEvent e(MouseEvent::MOUSE_OUT, true, false, local.x, local.y, x, y);
    old->dispatchEvent(e);
}

void InputRouter::touchOutIfChanged(Finger& f, DisplayObject* target, double x, double y) {
    DisplayObject* old = f.lastTargetRaw;
    bool oldAlive = old && !f.lastTargetLife.expired();
    f.lastTargetRaw = target;
    f.lastTargetLife = target ? target->lifeToken() : std::weak_ptr<const void>();
    if (!oldAlive || old == target || !old->stage()) return;
    if (!Multitouch::supportsTouchEvents()) return;
    auto keep = old->weak_from_this().lock();
    Point local = old->globalToLocal({x, y});
    TouchEvent e(TouchEvent::TOUCH_OUT, true, false, f.touchId, local.x, local.y, x, y);
    old->dispatchEvent(e);
}

void InputRouter::mouseDown(double x, double y) {
    stage_->setPointer(x, y);
    mouseOutIfChanged(lookUpTarget(x, y), x, y);
    dispatchMouse(MouseEvent::MOUSE_DOWN, x, y);
}

void InputRouter::mouseMove(double x, double y) {
    stage_->setPointer(x, y);
    mouseOutIfChanged(lookUpTarget(x, y), x, y);
    dispatchMouse(MouseEvent::MOUSE_MOVE, x, y);
}

void InputRouter::mouseUp(double x, double y) {
    stage_->setPointer(x, y);
    mouseOutIfChanged(lookUpTarget(x, y), x, y);
    dispatchMouse(MouseEvent::MOUSE_UP, x, y);
}

int InputRouter::freeTouchId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& [k, f] : fingers_) used = used || f.touchId == id;
        if (!used) return id;
    }
}

void InputRouter::dispatchTouch(const char* type, Finger& f, double x, double y) {
    if (!Multitouch::supportsTouchEvents()) return;
    DisplayObject* target = lookUpTarget(x, y);
    Point local = target->globalToLocal({x, y});
    TouchEvent e(type, true, false, f.touchId, local.x, local.y, x, y);
    target->dispatchEvent(e);
}

void InputRouter::touchBegin(int64_t finger, double x, double y) {
    if (fingers_.count(finger)) return;
    Finger f{freeTouchId(), fingers_.empty(), {}, nullptr, x, y};
    fingers_[finger] = f;
    if (f.primary) mouseDown(x, y);
    // The mouse handlers may have run anything; look the finger up again.
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    touchOutIfChanged(it->second, lookUpTarget(x, y), x, y);
    dispatchTouch(TouchEvent::TOUCH_BEGIN, it->second, x, y);
}

void InputRouter::touchMove(int64_t finger, double x, double y) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    it->second.x = x;
    it->second.y = y;
    if (it->second.primary) mouseMove(x, y);
    it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    touchOutIfChanged(it->second, lookUpTarget(x, y), x, y);
    dispatchTouch(TouchEvent::TOUCH_MOVE, it->second, x, y);
}

void InputRouter::touchEnd(int64_t finger, double x, double y) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    Finger f = it->second;
    fingers_.erase(it);
    if (f.primary) mouseUp(x, y);
    touchOutIfChanged(f, lookUpTarget(x, y), x, y);
    dispatchTouch(TouchEvent::TOUCH_END, f, x, y);
    // A lifted finger leaves everything; its out events come after its release.
    if (f.primary) mouseOutIfChanged(nullptr, x, y);
    touchOutIfChanged(f, nullptr, x, y);
}

void InputRouter::releaseAllFingers() {
    while (!fingers_.empty()) {
        auto it = fingers_.begin();
        touchEnd(it->first, it->second.x, it->second.y);
    }
}

}  // namespace kit
