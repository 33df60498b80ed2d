/*
 * Lays catalog tiles side by side in one container between two arrow sprites and scrolls that
 * container while an arrow is held. A press on an arrow goes through startHold, which records the
 * stage, the finger and an active flag in that arrow's Hold and registers the per-frame step and
 * its stop handlers. endHold clears the Hold and takes the same registrations away. The right and
 * left holds are independent because each registers its own member functions. Tile presses are
 * relayed as a fresh event dispatched on the row.
 */
#include "scene/ObjectsScroller.h"

#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/Corvane_Event.h"
#include "kit/display/Bitmap.h"
#include "kit/events/PointerEvents.h"
#include "kit/stage/Lib.h"
#include "kit/stage/Multitouch.h"

namespace wavelorn {

namespace {
constexpr const char* kArrowLeftImage = "assets/images/ui_Icon_arrowLeft.png";
constexpr const char* kArrowRightImage = "assets/images/ui_Icon_arrowRight.png";
// The gap between the left arrow and the first tile at rest; fixed, not the tile spacing.
constexpr double kRestGap = 5;
// The arrows sit 5 pixels above the row's origin.
constexpr double kArrowY = -5;
}  // namespace

// init runs first so the arrows exist before anything reads them. The removal listener ends any
// hold when the row leaves the stage.
ObjectsScroller::ObjectsScroller() {
    init();
    addEventListener(kit::Event::REMOVED_FROM_STAGE, this, &ObjectsScroller::onRemoved);
}

// Stage listeners are registered with `this`, so both holds' stages drop every handler bound to
// the row before it is gone.
ObjectsScroller::~ObjectsScroller() {
    for (Hold* hold : {&right_, &left_}) {
        if (auto stage = hold->stage.lock()) stage->removeEventListeners(this);
    }
}

// Each call builds a new container and a new pair of arrows and adds them as further children.
void ObjectsScroller::init() {
    setName("objectScroller");
    hSpacing = 5;
    vSpacing = 5;
    startY = 0;
    startX = 0;
    maxSpeed = 30;
    speed = 0;

    // Added before the arrows, so the arrows draw above the tiles.
    objectsContainer = std::make_shared<kit::Sprite>();
    addChild(objectsContainer);
    arrowLeft = makeArrow("arrowLeft", kArrowLeftImage);
    arrowRight = makeArrow("arrowRight", kArrowRightImage);

    // Decided once here; the same flag later picks TOUCH_OUT or MOUSE_OUT for the hold's leave
    // listener.
    mMultiTouch = kit::Multitouch::supportsTouchEvents();
    const char* press = mMultiTouch ? kit::TouchEvent::TOUCH_BEGIN : kit::MouseEvent::MOUSE_DOWN;
    arrowLeft->addEventListener(press, this, &ObjectsScroller::startScrollLeft);
    arrowRight->addEventListener(press, this, &ObjectsScroller::startScrollRight);
}

// With mouseChildren off, a press on the image is reported on the arrow sprite itself, which
// carries the press listener.
std::shared_ptr<kit::Sprite> ObjectsScroller::makeArrow(const char* name, const char* imageId) {
    auto arrow = std::make_shared<kit::Sprite>();
    arrow->setName(name);
    auto image = std::make_shared<kit::Bitmap>(Assets::getBitmapData(imageId));
    image->setSmoothing(true);
    arrow->addChild(image);
    arrow->setMouseChildren(false);
    addChild(arrow);
    arrow->setY(kArrowY);
    return arrow;
}

// startX carries over between calls, so new tiles continue the row. With hSpacing 5 and tiles 100
// and 80 wide from startX 0, the tiles land at x 0 and 105 and startX ends at 190. Every tile's y
// is startY + vSpacing. Null entries are skipped.
void ObjectsScroller::addObjects(const std::vector<std::shared_ptr<ScrollerObject>>& tiles) {
    for (const auto& tile : tiles) {
        if (!tile) continue;
        tile->setX(startX);
        startX = startX + (tile->width() + hSpacing);
        tile->setY(startY + vSpacing);
        // A tile handed over again is laid out again but relays each press once.
        tile->removeEventListener(AppEventType::ON_OBJECT_DOWN, this,
                                  &ObjectsScroller::tile_onObjectDown);
        tile->addEventListener(AppEventType::ON_OBJECT_DOWN, this,
                               &ObjectsScroller::tile_onObjectDown);
        objectsContainer->addChild(tile);
    }
    // Any scroll offset is discarded and the row returns to rest.
    objectsContainer->setX(restX());
}

// The reference cast throws std::bad_cast for an event that is not a Corvane_Event. Listeners on
// the row get the tile's params without listening to each tile.
void ObjectsScroller::tile_onObjectDown(kit::Event& event) {
    auto& received = dynamic_cast<Corvane_Event&>(event);
    Corvane_Event relayed(AppEventType::ON_OBJECT_DOWN, received.params);
    dispatchEvent(relayed);
}

// Only the right arrow moves. For example, a width of 800 and an arrow 40 wide puts the arrow at x
// 760.
void ObjectsScroller::setWidth(double width) {
    arrowRight->setX(width - arrowRight->width());
}

// Also writes `speed`, so each step resets it to maxSpeed.
double ObjectsScroller::getSpeed() {
    speed = maxSpeed;
    return speed;
}

// For example, a left arrow at x 0 that is 40 wide gives a rest x of 45.
double ObjectsScroller::restX() const {
    return arrowLeft->x() + arrowLeft->width() + kRestGap;
}

void ObjectsScroller::startScrollRight(kit::Event& event) {
    startHold(right_, event, &ObjectsScroller::scrollRight, &ObjectsScroller::stopScrollRight,
              &ObjectsScroller::stage_onTouchEndRight);
}

void ObjectsScroller::stopScrollRight(kit::Event&) {
    endHold(right_, &ObjectsScroller::scrollRight, &ObjectsScroller::stopScrollRight,
            &ObjectsScroller::stage_onTouchEndRight);
}

// The step can overshoot by up to one step. A 1000-wide row at x 45 with the arrow at 760 takes 10
// steps of 30, ending at x -255 with its right end at 745.
void ObjectsScroller::scrollRight(kit::Event&) {
    speed = getSpeed();
    // Until the row's right end has passed the right arrow's left edge.
    if (objectsContainer->x() + objectsContainer->width() > arrowRight->x()) {
        objectsContainer->setX(objectsContainer->x() - speed);
    }
}

void ObjectsScroller::startScrollLeft(kit::Event& event) {
    startHold(left_, event, &ObjectsScroller::scrollLeft, &ObjectsScroller::stopScrollLeft,
              &ObjectsScroller::stage_onTouchEndLeft);
}

void ObjectsScroller::stopScrollLeft(kit::Event&) {
    endHold(left_, &ObjectsScroller::scrollLeft, &ObjectsScroller::stopScrollLeft,
            &ObjectsScroller::stage_onTouchEndLeft);
}

// Steps of `speed` can pass the rest x by less than one step. From -255 with a rest x of 45 it
// takes exactly 10 steps.
void ObjectsScroller::scrollLeft(kit::Event&) {
    speed = getSpeed();
    // Until the row is back at rest.
    if (objectsContainer->x() < restX()) {
        objectsContainer->setX(objectsContainer->x() + speed);
    }
}

// Only the finger that pressed this arrow stops it. Mouse events fail the cast and stop nothing
// here.
void ObjectsScroller::stage_onTouchEndRight(kit::Event& event) {
    auto* touch = dynamic_cast<kit::TouchEvent*>(&event);
    if (touch && touch->touchPointID == right_.touchId) stopScrollRight(event);
}

void ObjectsScroller::stage_onTouchEndLeft(kit::Event& event) {
    auto* touch = dynamic_cast<kit::TouchEvent*>(&event);
    if (touch && touch->touchPointID == left_.touchId) stopScrollLeft(event);
}

// A press while this hold is active is ignored. When no stage can be found, nothing is registered
// and the hold stays inactive, so a later press can try again.
void ObjectsScroller::startHold(Hold& hold, kit::Event& event,
                                void (ObjectsScroller::*step)(kit::Event&),
                                void (ObjectsScroller::*stop)(kit::Event&),
                                void (ObjectsScroller::*lift)(kit::Event&)) {
    if (hold.active) return;
    // Falls back to the application's stage while the row itself is off the stage.
    kit::Stage* stage = this->stage() ? this->stage() : kit::Lib::stage();
    auto owned = stage ? stage->self<kit::Stage>() : nullptr;
    if (!owned) return;
    hold.active = true;
    hold.stage = owned;
    auto* touch = dynamic_cast<kit::TouchEvent*>(&event);
    // -1 marks a mouse press, which no touch id matches.
    hold.touchId = touch ? touch->touchPointID : -1;

    // The step and the release are registered on the stage, so releasing anywhere still ends the
    // scroll.
    owned->addEventListener(kit::Event::ENTER_FRAME, this, step);
    owned->addEventListener(kit::MouseEvent::MOUSE_UP, this, stop);
    // Registered on the row, so the pointer leaving the row or any child ends the hold.
    addEventListener(mMultiTouch ? kit::TouchEvent::TOUCH_OUT : kit::MouseEvent::MOUSE_OUT, this,
                     stop);
    // The lift listener is added only for a touch press.
    if (touch) owned->addEventListener(kit::TouchEvent::TOUCH_END, this, lift);
}

void ObjectsScroller::endHold(Hold& hold, void (ObjectsScroller::*step)(kit::Event&),
                              void (ObjectsScroller::*stop)(kit::Event&),
                              void (ObjectsScroller::*lift)(kit::Event&)) {
    // A second call, or a call for a hold never started, does nothing.
    if (!hold.active) return;
    hold.active = false;
    hold.touchId = -1;
    // The stage may already be gone; then only the local state is reset.
    if (auto stage = hold.stage.lock()) {
        stage->removeEventListener(kit::Event::ENTER_FRAME, this, step);
        stage->removeEventListener(kit::MouseEvent::MOUSE_UP, this, stop);
        stage->removeEventListener(kit::TouchEvent::TOUCH_END, this, lift);
    }
    hold.stage.reset();
    removeEventListener(mMultiTouch ? kit::TouchEvent::TOUCH_OUT : kit::MouseEvent::MOUSE_OUT, this,
                        stop);
}

void ObjectsScroller::onRemoved(kit::Event& event) {
    // Only the row's own departure, not that of a tile inside it.
    if (event.target() != this) return;
    // Both holds end whichever arrow was held.
    stopScrollRight(event);
    stopScrollLeft(event);
}

}  // namespace wavelorn
