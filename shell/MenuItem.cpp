#include "shell/MenuItem.h"

#include "foundation/Assets.h"
#include "foundation/Corvane_Event.h"

namespace wavelorn {

MenuItem::MenuItem(MenuItemConfig itemConfig) {
    sound = SoundManager::getInstance();
    config = std::move(itemConfig);
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &MenuItem::onMouseDown);
    auto image = Assets::getBitmapData(config.assetPath);
    bmp = kit::make<kit::Bitmap>(image);
    bmp->setSmoothing(true);
    bmp->setX(0);
    bmp->setY(0);
    addChild(bmp);
}

void MenuItem::destroy() {
    if (bmp) bmp->setBitmapData(nullptr);
    bmp = nullptr;
}

void MenuItem::onMouseDown(kit::MouseEvent&) {
    if (!config.mouseDown.empty()) {
        Corvane_Event event(config.mouseDown, {});
        dispatchEvent(event);
    }
    // A listener of the event may have torn the whole screen down; the button is still held
    // by the running dispatch, and the sound plays all the same.
    if (!config.soundPath.empty()) sound->playSound(config.soundPath);
}

}  // namespace wavelorn
