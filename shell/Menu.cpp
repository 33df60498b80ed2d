/*
 * Builds a menu of MenuItem buttons inside one container sprite and passes their events on.
 * addMenuItems makes one button per record, stacks them downward and hooks each configured event
 * to mouseDown, which dispatches it again from the menu. removeMenuItems destroys the buttons and
 * detaches the container, and center places the menu across the stage.
 */
#include "shell/Menu.h"

#include "kit/stage/Lib.h"
#include "shell/MenuItem.h"

namespace wavelorn {

void Menu::mouseDown(Corvane_Event& event) {
    dispatchEvent(event);
}

void Menu::center() {
    const kit::Stage* stage = kit::Lib::stage();
    if (!stage) return;
    setX((stage->stageWidth() - width()) * 0.5);
}

void Menu::removeMenuItems() {
    if (!container) return;
    while (container->numChildren() > 0) {
        if (auto item = std::dynamic_pointer_cast<MenuItem>(container->getChildAt(0))) {
            item->destroy();
        }
        container->removeChildAt(0);
    }
    removeChild(container);
}

void Menu::addMenuItems(const std::vector<MenuItemConfig>& items) {
    container = kit::make<kit::Sprite>();
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        auto item = kit::make<MenuItem>(items[i]);
        // No button dispatches an event without a type.
        if (!items[i].mouseDown.empty()) {
            item->addEventListener(items[i].mouseDown, this, &Menu::mouseDown);
        }
        container->addChild(item);
        item->setX(xPos);
        item->setY(yPos);
        // Two 80-pixel buttons starting from yPos 0 land at 0 and 90, leaving yPos at 180.
        yPos = yPos + item->height() + spacing;
    }
    addChild(container);
}

}  // namespace wavelorn
