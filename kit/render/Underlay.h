#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "kit/render/IntRect.h"
#include "kit/render/RenderTree.h"

namespace kit::render {

// What lies beneath an object that moved, as composed for the area its move repainted, so that
// a next move within the same area (a nudge there and back, a small step) copies it instead of
// painting everything beneath again. It is kept together with the painting it shows and used
// only while the painting beneath the object there is still the same, item for item: any
// change beneath (an item moved, faded, hidden, removed or added, pixels changed in place, a
// new stage colour) makes it be composed anew.
class Underlay {
  public:
    using Steps = std::vector<RenderTree::PaintStep>;

    // Whether the kept pixels show steps [from, to) of `steps` within `area`, over `color`
    // when `overColor` (otherwise the first step hides everything beneath it).
    bool shows(const IntRect& area, uint32_t color, bool overColor, const Steps& steps, size_t from,
               size_t to) const;
    // Keeps the pixels of `frame` within `area`, which show what `shows` asks about.
    void keep(cairo_surface_t* frame, const IntRect& area, uint32_t color, bool overColor,
              const Steps& steps, size_t from, size_t to);
    // Copies the kept pixels within `area` (inside the kept area) into `frame`.
    void copyTo(cairo_surface_t* frame, const IntRect& area) const;
    // Forgets the pixels and lets go of their memory.
    void drop();

  private:
    struct Kept {
        RenderItem item;
        RenderItem image;  // empty bounds: none
    };
    IntRect area_;  // empty: nothing kept
    uint32_t color_ = 0;
    bool overColor_ = false;
    std::vector<Kept> steps_;
    std::vector<uint32_t> pixels_;  // row by row, area_.width to a row
};

}  // namespace kit::render
