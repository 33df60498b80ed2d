#pragma once
#include <vector>

#include "kit/render/IntRect.h"
#include "kit/render/RenderItem.h"

namespace kit {

// Finds what changed between two frames' render lists. An item that appears, disappears,
// changes in any way that shows, or changes its stacking order relative to the items kept,
// damages the pixels it covered before and the pixels it covers now.
class DamageTracker {
  public:
    // Compares `items` with the previous frame's list, then keeps `items` (by swapping: the
    // vector handed in comes back holding the older list, ready for reuse). The result holds a
    // few merged rectangles within `frame`; empty when nothing changed.
    std::vector<IntRect> update(std::vector<RenderItem>& items, const IntRect& frame);
    // Forgets the previous frame.
    void reset() { previous_.clear(); }
    const std::vector<RenderItem>& items() const { return previous_; }

    // Merges overlapping or nearly adjoining rectangles, and everything into one when many
    // remain; keeps only the parts within `frame`.
    static std::vector<IntRect> merge(std::vector<IntRect> rects, const IntRect& frame);

  private:
    std::vector<RenderItem> previous_;
};

}  // namespace kit
