// Process entry. Until the application's main class is wired in, the window shows a small
// scene of the kit's own: drag the coloured plates around.
#include <cstdio>
#include <exception>

#include "kit/display/Sprite.h"
#include "kit/events/PointerEvents.h"
#include "kit/stage/Lib.h"

namespace {

class DemoScene : public kit::Sprite {
  public:
    DemoScene() {
        graphics().beginFill(0x0694B6, 1);
        graphics().drawRect(0, 0, 1024, 768);
        graphics().endFill();
        const uint32_t colours[] = {0xFF7F50, 0xFFD700, 0x7DB61B, 0xFF69B4, 0xFFFFFF};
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

  private:
    void onDown(kit::MouseEvent& e) {
        auto* target = e.targetAs<kit::DisplayObject>();
        if (!target || target == this) return;
        held_ = target;
        addChild(target->self<kit::DisplayObject>());
        offsetX_ = e.stageX - target->x();
        offsetY_ = e.stageY - target->y();
        stage()->addEventListener(kit::MouseEvent::MOUSE_UP, this, &DemoScene::onUp);
    }
    void onUp(kit::MouseEvent&) {
        held_ = nullptr;
        stage()->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &DemoScene::onUp);
    }
    void onFrame(kit::Event&) {
        if (!held_ || !stage()) return;
        held_->setX(stage()->pointerX() - offsetX_);
        held_->setY(stage()->pointerY() - offsetY_);
    }

    kit::DisplayObject* held_ = nullptr;
    double offsetX_ = 0, offsetY_ = 0;
};

}  // namespace

int main() {
    try {
        kit::Lib::create(
            [] { kit::Lib::current()->addChild(kit::make<DemoScene>()); }, 0, 0, 30.0, 0xFFFFFF,
            kit::WindowFlags::FULLSCREEN | kit::WindowFlags::RESIZABLE | kit::WindowFlags::HARDWARE,
            "Pictaro Wavelorn");
    } catch (const std::exception& e) {
        std::printf("Error : %s\n", e.what());
        return 1;
    }
    return 0;
}
