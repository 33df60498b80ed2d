#pragma once
#include <string>

#include "kit/display/Sprite.h"
#include "kit/events/Event.h"

namespace wavelorn {

// One icon of the cross-promotion grid; its display name holds the app's store link. It lets
// go of its icon when it leaves the stage.
class PromoButt : public kit::Sprite {
  public:
    PromoButt();

    virtual void onRemoved(kit::Event& event);
    virtual void onAdded(kit::Event& event);
    virtual void initListeners();

    std::string appName;
    // Whether the press of the current gesture began on this icon.
    bool clickable = false;
};

}  // namespace wavelorn
