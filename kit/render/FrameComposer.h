#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "kit/render/IntRect.h"
#include "kit/render/RenderTree.h"

namespace kit {

class Stage;

// Draws the stage into one frame buffer that lives as long as the composer (a fresh buffer per
// frame would cost milliseconds in allocation alone), repainting only what changed.
//
// The buffer is a cairo ARGB32 image surface of the stage's size: premultiplied, native-endian
// 0xAARRGGBB words, `stride()` bytes per row, always fully opaque once composed. Stage pixel
// (x, y) is the square from (x, y) to (x + 1, y + 1) of stage space; how bitmaps are sampled
// there is described in ItemPainter.h.
class FrameComposer {
  public:
    explicit FrameComposer(int width = 0, int height = 0);
    ~FrameComposer();
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    // Brings the buffer up to date with the stage and returns the rectangles of stage pixels
    // that were repainted (a few, not overlapping, within the frame), valid until the next
    // compose. A frame in which nothing shows a change returns an empty list and leaves the
    // buffer untouched. The buffer follows the stage's size; a new size, a new stage colour or
    // invalidateAll() repaints everything.
    //
    // What was drawn is kept from frame to frame (RenderTree), so a frame costs what changed in
    // it rather than what the stage holds.
    const std::vector<IntRect>& compose(const Stage& stage);
    // The next compose repaints the whole frame.
    void invalidateAll() { everything_ = true; }
    // Takes a new buffer size (contents lost; the next compose repaints everything).
    void resize(int width, int height);

    cairo_surface_t* surface() const { return surface_; }
    uint8_t* pixels() const;  // null when the size is empty
    int stride() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void paint(const IntRect& area, uint32_t stageColor);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool everything_ = true;
    uint32_t lastColor_ = 0;
    RenderTree tree_;
    // Kept for their storage, which each frame reuses.
    std::vector<IntRect> damage_;
    std::vector<RenderTree::PaintStep> steps_;  // the painting of one repainted area
};

}  // namespace kit
