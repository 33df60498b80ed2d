#pragma once
#include <any>
#include <string>
#include <vector>

#include "kit/events/Event.h"

namespace wavelorn {

// The app's own event: a kit event with a payload. Listeners read the payload by casting the
// event they receive to this class. Events built with type and payload only do not bubble,
// so a container that wants its parent to hear a child's event dispatches one of its own.
class Corvane_Event : public kit::Event {
  public:
    using Params = std::vector<std::any>;

    explicit Corvane_Event(std::string type, Params params = {}, bool bubbles = false,
                           bool cancelable = false)
        : kit::Event(std::move(type), bubbles, cancelable), params(std::move(params)) {}

    // Empty for every type but "onObjectDown", which carries the tile and the press point.
    Params params;
};

}  // namespace wavelorn
