#pragma once
#include <memory>
#include <vector>

#include "foundation/ObjectConfig.h"
#include "kit/display/Sprite.h"
#include "kit/events/Event.h"
#include "scene/ObjectsScroller.h"
#include "scene/ScrollerObject.h"

namespace wavelorn {

// The catalog strip: a translucent white band with the row of tiles on top of it. The scene
// owns one for the whole run, fills it once with the catalog and listens on it for
// "onObjectDown", which the toolbar dispatches on itself with the params of the row's event.
//
// The band is the toolbar's direct child named "bg", at (0, 0), 85 high and as wide as the
// width last set; the scene reads its lower edge as the line above which a dropped object is
// taken back.
class ToolBar : public kit::Sprite {
  public:
    ToolBar();

    // Builds the band (as wide as the stage) and a fresh, empty row.
    void init();
    // Drops the band and the row (with its tiles) and builds new, empty ones. The dropped
    // tiles no longer report presses to the toolbar.
    void reset();
    // One tile per entry, in order, appended to `objects`; the row is then given every tile
    // made since the last `init` and laid out after the tiles it holds.
    void addObjects(const std::vector<ObjectConfig>& entries);
    // Redraws the band at this width (one drawing, the old one gone).
    void drawBG(double width);
    // The band and the right arrow follow the width; the row keeps its position.
    void setWidth(double width);

    double scrollerHeight = 85;
    std::vector<std::shared_ptr<ScrollerObject>> objects;
    std::shared_ptr<ObjectsScroller> objectsScroller;
    // The band of the toolbar last built (one for the class).
    static std::shared_ptr<kit::Sprite> bg;

  private:
    void objectsScroller_onObjectDown(kit::Event& event);
};

}  // namespace wavelorn
