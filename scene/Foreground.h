#pragma once
#include <utility>

#include "scene/GenericBackground.h"

namespace wavelorn {

// The scene's foreground layer when the foreground entry names an image. A type of its own so
// that the scene recognises it before tearing it down.
class Foreground : public GenericBackground {
  public:
    explicit Foreground(BackgroundConfig config) : GenericBackground(std::move(config)) {}
};

}  // namespace wavelorn
