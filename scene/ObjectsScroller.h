#pragma once
#include <memory>
#include <vector>

#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "scene/ScrollerObject.h"

namespace wavelorn {

// The catalog strip's row: the tiles side by side in one container, and an arrow at each end
// that scrolls the row by a fixed step every frame while it is held. The row has no mask and
// no momentum; it stops at its rest position on the left and once its right end has passed
// the right arrow. Presses on the tiles are passed on: the row dispatches "onObjectDown" on
// itself with the tile's params.
//
// Holding an arrow registers, on the stage, a per-frame step and the release that ends it,
// and on the row the pointer leaving an arrow or tile. On touch devices the lift of the finger
// that pressed the arrow ends it too, so a finger that is not the primary touch cannot leave
// the row scrolling. A second press while scrolling changes nothing; a stop, or the row
// leaving the stage, takes every one of those registrations away.
class ObjectsScroller : public kit::Sprite {
  public:
    ObjectsScroller();
    ~ObjectsScroller() override;

    // Sets the defaults and builds the empty container and the two arrows.
    void init();
    // Lays the tiles out after the last tile laid so far and puts the row back at rest.
    void addObjects(const std::vector<std::shared_ptr<ScrollerObject>>& tiles);
    // Puts the right arrow at the right end of a strip of this width.
    void setWidth(double width);

    void startScrollRight(kit::Event& event);
    void stopScrollRight(kit::Event& event);
    void scrollRight(kit::Event& event);
    void startScrollLeft(kit::Event& event);
    void stopScrollLeft(kit::Event& event);
    void scrollLeft(kit::Event& event);
    // The step in use: always `maxSpeed`.
    double getSpeed();

    bool mMultiTouch = false;
    std::shared_ptr<kit::Sprite> objectsContainer;
    std::shared_ptr<kit::Sprite> arrowLeft;
    std::shared_ptr<kit::Sprite> arrowRight;
    double hSpacing = 5;
    double vSpacing = 5;
    double startY = 0;
    double startX = 0;
    double maxSpeed = 30;
    double speed = 0;

  private:
    // One arrow's hold: the stage its listeners sit on and the finger that pressed it.
    struct Hold {
        std::weak_ptr<kit::Stage> stage;
        bool active = false;
        int touchId = -1;
    };

    std::shared_ptr<kit::Sprite> makeArrow(const char* name, const char* imageId);
    void tile_onObjectDown(kit::Event& event);
    void startHold(Hold& hold, kit::Event& event, void (ObjectsScroller::*step)(kit::Event&),
                   void (ObjectsScroller::*stop)(kit::Event&),
                   void (ObjectsScroller::*lift)(kit::Event&));
    void endHold(Hold& hold, void (ObjectsScroller::*step)(kit::Event&),
                 void (ObjectsScroller::*stop)(kit::Event&),
                 void (ObjectsScroller::*lift)(kit::Event&));
    void stage_onTouchEndRight(kit::Event& event);
    void stage_onTouchEndLeft(kit::Event& event);
    void onRemoved(kit::Event& event);
    double restX() const;

    Hold right_;
    Hold left_;
};

}  // namespace wavelorn
