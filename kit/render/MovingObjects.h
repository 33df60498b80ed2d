#pragma once
#include <vector>

#include "kit/render/RenderTree.h"

namespace kit::render {

// Follows the objects that move frame after frame, as a dragged or tweened object does, and
// names the lowest of those that keep moving: what lies beneath it is worth keeping as a plate.
// An object keeps moving once it has moved in three of the frames in which anything changed,
// each frame without a move counting one back; an object that moved only once or twice (a nudge,
// a put-down) never counts, so the plate is not remade for it.
class MovingObjects {
  public:
    // One frame in which something changed, with the objects that moved in it.
    void frame(const std::vector<RenderTree::Mover>& movers);
    // The lowest object in painting order that keeps moving, or null when none does.
    const RenderTree::Mover* lowest() const;
    // Stops following an object (one that left the stage).
    void forget(const RenderTree::Path& path);

  private:
    struct Followed {
        RenderTree::Mover mover;
        int score = 0;
    };
    std::vector<Followed> followed_;
};

}  // namespace kit::render
