#pragma once
#include <memory>

#include "foundation/SoundManager.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"
#include "kit/events/PointerEvents.h"
#include "shell/MenuItemConfig.h"

namespace wavelorn {

// An image button: a press dispatches the configured event from the button, then plays the
// configured sound.
class MenuItem : public kit::MovieClip {
  public:
    explicit MenuItem(MenuItemConfig config);

    // Lets go of the image: the button shows nothing afterwards. The image itself comes from
    // the asset cache and is shared with every other button of the same asset, so it is not
    // disposed.
    virtual void destroy();
    virtual void onMouseDown(kit::MouseEvent& event);

    SoundManager* sound = nullptr;
    std::shared_ptr<kit::Bitmap> bmp;
    MenuItemConfig config;
};

}  // namespace wavelorn
