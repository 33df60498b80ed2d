/*
 * Builds a 1024x768 sea-coloured backdrop with five rounded plates in a row, and lets a pressed
 * plate follow the pointer. onDown records the pressed object in held_ and its offset from the
 * pointer, then listens on the stage for the release. onFrame moves held_ each frame, and onUp
 * clears it and drops that listener.
 */
#include "app/DemoScene.h"

#include <cstdint>

#include "kit/display/Stage.h"

namespace wavelorn::app {

DemoScene::DemoScene() {
    graphics().beginFill(0x0694B6, 1);
    graphics().drawRect(0, 0, 1024, 768);
    graphics().endFill();
    const std::uint32_t colours[] = {0xFF7F50, 0xFFD700, 0x7DB61B, 0xFF69B4, 0xFFFFFF};
    for (int i = 0; i < 5; ++i) {
        auto plate = kit::make<kit::Sprite>();
        plate->graphics().beginFill(colours[i], 0.9);
        plate->graphics().drawRoundRect(0, 0, 140, 100, 30, 30);
        plate->graphics().endFill();
        plate->setX(80 + i * 180);
        plate->setY(300);
        addChild(plate);
    }
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &DemoScene::onDown);
    addEventListener(kit::Event::ENTER_FRAME, this, &DemoScene::onFrame);
}

void DemoScene::onDown(kit::MouseEvent& e) {
    auto* target = e.targetAs<kit::DisplayObject>();
    // Pressing the backdrop itself makes the target this, so no drag starts.
    if (!target || target == this || !stage()) return;
    held_ = target;
    addChild(target->self<kit::DisplayObject>());
    // The offset keeps the grip point: a press at stageX 300 on a plate at x 260 stores 40, so the
    // plate's x stays at the pointer minus 40.
    offsetX_ = e.stageX - target->x();
    offsetY_ = e.stageY - target->y();
    // The release listener goes on the stage, not the plate, so a release anywhere on the stage
    // ends the drag.
    stage()->addEventListener(kit::MouseEvent::MOUSE_UP, this, &DemoScene::onUp);
}

void DemoScene::onUp(kit::MouseEvent&) {
    held_ = nullptr;
    if (stage()) stage()->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &DemoScene::onUp);
}

void DemoScene::onFrame(kit::Event&) {
    if (!held_ || !stage()) return;
    held_->setX(stage()->pointerX() - offsetX_);
    held_->setY(stage()->pointerY() - offsetY_);
}

}  // namespace wavelorn::app
