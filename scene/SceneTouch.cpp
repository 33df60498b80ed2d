// Touch tracking: taking objects from the strip, picking placed objects by their pixels,
// dragging them with one finger each, and putting them down or taking them back.
#include <any>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/Corvane_Event.h"
#include "kit/base/FrameLoop.h"
#include "kit/events/PointerEvents.h"
#include "scene/Scene.h"
#include "scene/ScrollerObject.h"

namespace wavelorn {

namespace {

// A finger must move more than this many pixels sideways before the object turns.
constexpr double kTurnDistance = 10;

// Fully transparent white and fully transparent black are blank; anything else is a hit.
bool showsPixel(uint32_t argb) {
    return argb != 0x00FFFFFF && argb != 0;
}

// The pixel that holds the point, halves rounded up; nothing for points no pixel can hold.
bool pixelAt(const kit::Point& p, int& x, int& y) {
    const double px = std::floor(p.x + 0.5);
    const double py = std::floor(p.y + 0.5);
    constexpr double kFar = 1e9;
    if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > kFar || std::abs(py) > kFar)
        return false;
    x = static_cast<int>(px);
    y = static_cast<int>(py);
    return true;
}

int touchIdOf(const kit::Event& event) {
    const auto* touch = dynamic_cast<const kit::TouchEvent*>(&event);
    return touch ? touch->touchPointID : -1;
}

}  // namespace

PressPoint Scene::pressOf(const kit::Event& event) const {
    PressPoint press;
    if (const auto* touch = dynamic_cast<const kit::TouchEvent*>(&event)) {
        press.stageX = touch->stageX;
        press.stageY = touch->stageY;
        press.touchPointID = mMultiTouch ? touch->touchPointID : 0;
    } else if (const auto* mouse = dynamic_cast<const kit::MouseEvent*>(&event)) {
        press.stageX = mouse->stageX;
        press.stageY = mouse->stageY;
    }
    return press;
}

void Scene::registerTouch(int id, std::shared_ptr<StageObject> object) {
    touchHash[id] = std::move(object);
}

void Scene::unregisterTouch(int id) {
    touchHash.erase(id);
}

void Scene::onObjectDown(kit::Event& event) {
    auto* down = dynamic_cast<Corvane_Event*>(&event);
    if (!down || down->params.size() < 2) return;
    const auto* tileRef = std::any_cast<std::shared_ptr<kit::DisplayObject>>(&down->params[0]);
    auto tile = tileRef ? std::dynamic_pointer_cast<ScrollerObject>(*tileRef) : nullptr;
    const auto* press = std::any_cast<PressPoint>(&down->params[1]);
    if (!tile || !press) return;

    const int id = mMultiTouch ? press->touchPointID : 0;
    // A finger holds one object: a second one would be left lifted and out of reach.
    if (touchHash.count(id)) return;
    const kit::Point point{press->stageX, press->stageY};
    auto object = createStageObject(point, tile->config);
    touchHash[id] = object;
    object->startPointX = globalToLocal(point).x;
    if (mMultiTouch) followFinger(id);
}

std::shared_ptr<StageObject> Scene::createStageObject(const kit::Point& stagePoint,
                                                      const ObjectConfig& config) {
    auto object = kit::make<StageObject>(config);
    // On top whatever the entry says: below the hit area it could never be picked or cleared.
    sceneContainer->addChild(object);
    const kit::Point local = globalToLocal(stagePoint);
    object->pickUp(local, true);
    object->setScale();
    scaleAroundPoint(*object, stagePoint, appSettings->PICK_UP_SCALE);
    object->offsetX = local.x - object->x();
    object->offsetY = local.y - object->y();
    object->playVoiceOver();
    return object;
}

bool Scene::takeClosingPress(const PressPoint& press) {
    if (!closingPress_) return false;
    const ClosingPress closing = *closingPress_;
    closingPress_.reset();
    return closing.frame == kit::FrameLoop::instance().frameCount() &&
           closing.stageX == press.stageX && closing.stageY == press.stageY;
}

void Scene::swallowClosingPress(kit::Event& event) {
    if (takeClosingPress(pressOf(event))) event.stopPropagation();
}

void Scene::onDown(kit::Event& event) {
    const PressPoint press = pressOf(event);
    // A closing press that lands on nothing of the scene's reaches the stage.
    if (takeClosingPress(press)) return;
    onDownAt(press);
}

void Scene::onDownAt(const PressPoint& press) {
    isDown = true;
    const int id = press.touchPointID;
    const kit::Point point{press.stageX, press.stageY};
    const kit::Point local = globalToLocal(point);
    if (mMultiTouch) followFinger(id);
    // The finger keeps what it holds (an object it just took from the strip, say).
    if (touchHash.count(id)) return;

    auto object = getHighestStageObject(point);
    // Another finger holds it.
    if (!object || object->pickedUp) return;
    object->offsetX = local.x - object->x();
    object->startPointX = local.x;
    object->offsetY = local.y - object->y();
    object->pickUp(local, false);
    object->setScale();
    scaleAroundPoint(*object, point, appSettings->PICK_UP_SCALE);
    touchHash[id] = object;
}

void Scene::onMove(kit::Event& event) {
    const PressPoint press = pressOf(event);
    auto found = touchHash.find(press.touchPointID);
    if (found == touchHash.end()) {
        // A finger that went down on nothing picks up what it slides onto.
        if (isDown) onDownAt(press);
        return;
    }
    auto object = found->second;
    if (!object || object->destroyed) {
        touchHash.erase(found);
        return;
    }
    const kit::Point point{press.stageX, press.stageY};
    const kit::Point local = globalToLocal(point);

    if (std::abs(object->startPointX - local.x) > kTurnDistance) {
        const bool wentRight = !(object->startPointX > local.x);
        if (wentRight && !object->flipped) {
            object->flipped = true;
            object->onDoubleTouch();
        } else if (!wentRight && object->flipped) {
            object->flipped = false;
            object->onDoubleTouch();
        }
        object->startPointX = local.x;
    }
    object->setX(local.x - object->offsetX);
    object->setY(local.y - object->offsetY);
    object->setScale();
    scaleAroundPoint(*object, point, appSettings->PICK_UP_SCALE);
}

void Scene::letGoOfHeldObjects() {
    std::vector<int> holding;
    for (const auto& [id, object] : touchHash) holding.push_back(id);
    for (int id : holding) {
        const auto found = touchHash.find(id);
        if (found == touchHash.end()) continue;  // let go with another
        kit::Point at;
        if (const auto& object = found->second)
            at = localToGlobal({object->x() + object->offsetX, object->y() + object->offsetY});
        if (mMultiTouch) {
            kit::TouchEvent release(kit::TouchEvent::TOUCH_END, true, false, id, at.x, at.y, at.x,
                                    at.y);
            onUp(release);
        } else {
            kit::MouseEvent release(kit::MouseEvent::MOUSE_UP, true, false, at.x, at.y, at.x, at.y);
            onUp(release);
        }
    }
    // A finger that holds nothing would pick up an object it slides onto.
    unfollowAllFingers();
}

double Scene::dropLine() const {
    const auto band = toolbar->getChildByName("bg");
    if (!band) return toolbar->y();
    return toolbar->y() + band->y() + band->height();
}

void Scene::onUp(kit::Event& event) {
    isDown = false;
    const PressPoint press = pressOf(event);
    const int id = press.touchPointID;
    if (mMultiTouch) unfollowFinger(id);
    auto found = touchHash.find(id);
    if (found == touchHash.end()) return;
    // Held here: destroying it detaches it from the layer, which may hold the last reference.
    auto object = found->second;
    if (object && !object->destroyed && object->container) {
        const kit::Point point{press.stageX, press.stageY};
        const auto& container = *object->container;
        const double offset =
            object->config.pickUpOffsetY.present() ? object->config.pickUpOffsetY.value() : 0;
        const double middle = object->y() + container.y() + container.height() * 0.5 + offset * 0.5;
        if (middle < dropLine()) {
            object->destroy();
        } else {
            object->putDown(point);
            object->setScale();
            scaleAroundPoint(*object, point, appSettings->START_SCALE);
        }
    }
    touchHash.erase(id);
}

std::shared_ptr<StageObject> Scene::getHighestStageObject(const kit::Point& stagePoint) {
    const int n = sceneContainer->numChildren();
    // From the top down; child 0, the hit area, is never a candidate.
    for (int i = 1; i < n; ++i) {
        auto object = std::dynamic_pointer_cast<StageObject>(sceneContainer->getChildAt(n - i));
        if (!object || !object->hitTestPoint(stagePoint.x, stagePoint.y)) continue;
        if (!object->bmp || !object->bmp->bitmapData()) continue;
        int x = 0, y = 0;
        if (!pixelAt(object->bmp->globalToLocal(stagePoint), x, y)) continue;
        if (showsPixel(object->bmp->bitmapData()->getPixel32(x, y))) return object;
    }
    return nullptr;
}

void Scene::scaleAroundPoint(StageObject& object, const kit::Point& stagePoint, double scale) {
    const auto& c = object.container;
    if (!c) return;
    const kit::Point local = object.globalToLocal(stagePoint);
    const double s = scale * object.zScale;
    if (c->scaleX() != 0) {
        const double k = s / c->scaleX();
        c->setX(local.x - (local.x - c->x()) * k);
        c->setY(local.y - (local.y - c->y()) * k);
    }
    c->setScaleY(s);
    c->setScaleX(s);
}

void Scene::followFinger(int id) {
    if (fingers_.count(id) || !onStage_) return;
    kit::Stage* s = inputStage();
    if (!s) return;
    Finger finger;
    finger.move = s->addEventListener(kit::TouchEvent::TOUCH_MOVE, this, [this, id](kit::Event& e) {
        if (touchIdOf(e) == id) onMove(e);
    });
    finger.end = s->addEventListener(kit::TouchEvent::TOUCH_END, this, [this, id](kit::Event& e) {
        if (touchIdOf(e) == id) onUp(e);
    });
    fingers_[id] = finger;
}

void Scene::unfollowFinger(int id) {
    auto found = fingers_.find(id);
    if (found == fingers_.end()) return;
    if (kit::Stage* s = inputStage()) {
        s->removeEventListener(kit::TouchEvent::TOUCH_MOVE, found->second.move);
        s->removeEventListener(kit::TouchEvent::TOUCH_END, found->second.end);
    }
    fingers_.erase(found);
}

void Scene::unfollowAllFingers() {
    while (!fingers_.empty()) unfollowFinger(fingers_.begin()->first);
}

void Scene::removeObject() {}

}  // namespace wavelorn
