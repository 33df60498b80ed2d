#pragma once
#include "kit/display/Sprite.h"
#include "kit/events/PointerEvents.h"

namespace wavelorn::app {

// A stand-in main class until the application's own is wired in: coloured plates on a sea
// background that can be dragged around.
class DemoScene : public kit::Sprite {
  public:
    DemoScene();

  private:
    void onDown(kit::MouseEvent& e);
    void onUp(kit::MouseEvent& e);
    void onFrame(kit::Event& e);

    kit::DisplayObject* held_ = nullptr;
    double offsetX_ = 0;
    double offsetY_ = 0;
};

}  // namespace wavelorn::app
