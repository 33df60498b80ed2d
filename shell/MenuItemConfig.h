#pragma once
#include <string>

namespace wavelorn {

// One button of a menu. A key left out reads as empty.
struct MenuItemConfig {
    // Asset id of the button's image.
    std::string assetPath;
    // Asset id of the sound played on a press; empty: no sound.
    std::string soundPath;
    // Event type the button dispatches on a press; empty: no event.
    std::string mouseDown;
};

}  // namespace wavelorn
