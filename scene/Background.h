#pragma once
#include <utility>

#include "scene/GenericBackground.h"

namespace wavelorn {

// The scene's background layer: the picture that the background button steps through. A type
// of its own so that the scene can tell it from its other layers.
class Background : public GenericBackground {
  public:
    explicit Background(BackgroundConfig config) : GenericBackground(std::move(config)) {}
};

}  // namespace wavelorn
