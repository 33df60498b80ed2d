#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/render/IntRect.h"

namespace kit {

// Shows the stage's frame scaled into a rectangle of window pixels, one rectangle at a time.
//
// Each window pixel shows the stage pixel under its centre (nearest neighbour): window column j
// of the frame's place shows stage column floor((j + 0.5) * stageWidth / placeWidth), rows
// alike. A window pixel thus depends on one stage pixel only, found from its own column and
// row, so scaling any part of the window writes exactly what scaling the whole frame writes
// there; windowPixelsOf says which part shows a changed rectangle of the stage.
class FrameScaler {
  public:
    // The frame, stageWidth x stageHeight pixels, shown in `place` (window pixels).
    void setLayout(int stageWidth, int stageHeight, const IntRect& place);
    const IntRect& place() const { return place_; }

    // The window pixels that show some stage pixel of `stage` (empty when none do).
    IntRect windowPixelsOf(const IntRect& stage) const;

    // Writes the pixels of `window` (window pixels, cut to the place) from the frame: `frame`
    // and `target` are rows of 32-bit pixels, `frameStride` and `targetStride` bytes apart,
    // `target` holding the whole window.
    void scale(const uint32_t* frame, size_t frameStride, uint32_t* target, size_t targetStride,
               const IntRect& window) const;

  private:
    IntRect place_;
    bool unscaled_ = false;
    // Per column (row) of the place, the stage column (row) it shows.
    std::vector<int> sourceColumn_, sourceRow_;
    // Per stage column (row), and one past the last, the first column (row) of the place that
    // shows it or a later one.
    std::vector<int> firstColumn_, firstRow_;
};

}  // namespace kit
