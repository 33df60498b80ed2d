/*
 * Builds one catalog tile from an entry: the cached icon, smoothed and inset on a translucent
 * rounded plate, plus a press listener when the entry has an image or a sprite sheet. The
 * constructor chooses touch or mouse input once, from whether the platform supports touch events.
 * onDown copies the stage position (and, on touch, the touch point id) from whichever event
 * arrived and dispatches the object-down event on the tile itself. destroy clears the icon's
 * pixels from the bitmap without disposing them and detaches the tile from its parent.
 */
#include "scene/ScrollerObject.h"

#include <cmath>
#include <utility>

#include "foundation/AppEventTypes.h"
#include "foundation/Assets.h"
#include "foundation/Corvane_Event.h"
#include "kit/display/Sprite.h"
#include "kit/events/PointerEvents.h"
#include "kit/stage/Multitouch.h"
#include "scene/PressPoint.h"

namespace wavelorn {

namespace {
constexpr double kPlateHeight = 75;
constexpr double kIconInset = 5;
}  // namespace

ScrollerObject::ScrollerObject(ObjectConfig entry)
    : mMultiTouch(kit::Multitouch::supportsTouchEvents()), config(std::move(entry)) {
    // The icon sits 5 in from the plate's corner; the plate is the icon's width plus 5 on each
    // side, so a 60-wide icon gets a 70-wide plate.
    bmp = std::make_shared<kit::Bitmap>(Assets::getBitmapData(config.iconPath));
    bmp->setSmoothing(true);
    bmp->setX(kIconInset);
    bmp->setY(kIconInset);

    auto plate = std::make_shared<kit::Shape>();
    kit::Graphics& g = plate->graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 0.35);
    g.drawRoundRect(0, 0, bmp->width() + 2 * kIconInset, kPlateHeight, 15, 15);
    g.endFill();

    auto face = std::make_shared<kit::Sprite>();
    face->addChild(plate);
    face->addChild(bmp);
    // Centred on the plate, halves rounded down the tile.
    bmp->setY(std::floor((face->height() - bmp->height()) * 0.5 + 0.5));
    addChild(face);

    // Tiles with neither an image nor a sheet stop here with no listener attached, so they are
    // shown but never report a press.
    if (config.assetPath.empty() && config.readSpriteSheetPath().empty()) return;
    if (mMultiTouch) {
        kit::Multitouch::setInputMode(kit::MultitouchInputMode::TOUCH_POINT);
        addEventListener(kit::TouchEvent::TOUCH_BEGIN, this, &ScrollerObject::onDown);
    } else {
        addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &ScrollerObject::onDown);
    }
}

void ScrollerObject::onDown(kit::Event& event) {
    PressPoint press;
    if (auto* touch = dynamic_cast<kit::TouchEvent*>(&event)) {
        press.stageX = touch->stageX;
        press.stageY = touch->stageY;
        // For a mouse press touchPointID keeps whatever PressPoint starts with.
        if (mMultiTouch) press.touchPointID = touch->touchPointID;
    } else if (auto* mouse = dynamic_cast<kit::MouseEvent*>(&event)) {
        press.stageX = mouse->stageX;
        press.stageY = mouse->stageY;
    }
    Corvane_Event down(AppEventType::ON_OBJECT_DOWN, {self<kit::DisplayObject>(), press});
    dispatchEvent(down);
}

void ScrollerObject::destroy() {
    // Removing the tile from its parent may drop the last other reference, so this one keeps the
    // tile alive until the method returns.
    auto keepAlive = self();
    if (bmp) bmp->setBitmapData(nullptr);
    bmp = nullptr;
    if (parent()) parent()->removeChild(this);
}

}  // namespace wavelorn
