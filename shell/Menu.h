#pragma once
#include <memory>
#include <vector>

#include "foundation/Corvane_Event.h"
#include "kit/display/Sprite.h"
#include "shell/MenuItemConfig.h"

namespace wavelorn {

// A column of image buttons. Each button's event is dispatched again from the menu (the same
// event object), so the owner listens on the menu alone.
class Menu : public kit::Sprite {
  public:
    Menu() = default;

    // Passes a button's event on from the menu.
    virtual void mouseDown(Corvane_Event& event);
    // Centres the menu horizontally on the stage, by its current width (scale included).
    virtual void center();
    // Destroys and removes the buttons, first to last, then the container.
    virtual void removeMenuItems();
    // One button per record, stacked downward from yPos with `spacing` between them.
    virtual void addMenuItems(const std::vector<MenuItemConfig>& items);

    // Where the next button goes; never reset.
    double yPos = 0;
    double xPos = 0;
    double spacing = 10;
    std::shared_ptr<kit::Sprite> container;
};

}  // namespace wavelorn
