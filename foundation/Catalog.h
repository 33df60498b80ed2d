#pragma once
#include <vector>

#include "foundation/ObjectConfig.h"

namespace wavelorn {

// The scene's compiled-in content: the backgrounds the child steps through, the objects of the
// catalog strip and the scene's music. Every path is an asset id.
class Catalog {
  public:
    Catalog() = delete;

    static constexpr const char* MUSIC = "assets/music/ocean.mp3";

    // In the order the scene steps through them.
    static std::vector<BackgroundConfig> backgrounds();
    // In the order of the strip's tiles.
    static std::vector<ObjectConfig> objects();
};

}  // namespace wavelorn
