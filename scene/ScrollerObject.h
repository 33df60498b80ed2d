#pragma once
#include <memory>

#include "foundation/ObjectConfig.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"
#include "kit/events/Event.h"

namespace wavelorn {

// One tile of the catalog strip: an entry's icon on a translucent plate. A press on the tile
// is reported, not handled: the tile dispatches "onObjectDown" on itself with params
// [the tile as a std::shared_ptr<kit::DisplayObject>, a PressPoint] and keeps no state of it.
// A tile whose entry has neither an image nor a sprite sheet is shown but ignores presses.
class ScrollerObject : public kit::Sprite {
  public:
    explicit ScrollerObject(ObjectConfig config);

    // Reports a press ("touchBegin" on touch devices, "mouseDown" otherwise).
    void onDown(kit::Event& event);
    // Lets go of the icon and leaves the parent. The icon is the asset cache's copy, shared
    // with every other holder of the id, so it is not disposed.
    void destroy();

    bool mMultiTouch;
    // The icon, smoothed; null after `destroy`.
    std::shared_ptr<kit::Bitmap> bmp;
    // The entry the tile stands for; the scene builds the placed object from it.
    ObjectConfig config;
};

}  // namespace wavelorn
