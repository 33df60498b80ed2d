#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "kit/render/IntRect.h"
#include "kit/render/MovingObjects.h"
#include "kit/render/Plate.h"
#include "kit/render/RenderTree.h"
#include "kit/render/Underlay.h"

namespace kit {

class DisplayObject;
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
    // it rather than what the stage holds. While an object keeps moving (see MovingObjects),
    // what lies beneath it is kept as a plate (Plate), brought up to date where something
    // beneath changes, so that the object's frames cost the object and what lies above it,
    // whatever lies beneath. Every frame holds the same pixels as a composer starting afresh.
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
    // The object beneath which the plate is kept, or null (compare only: it may be gone).
    const DisplayObject* plateBoundary() const;

  private:
    using Steps = std::vector<RenderTree::PaintStep>;
    void paint(const IntRect& area);
    // Paints `area` over what lies beneath `mover` there, kept from its last move when that
    // is still the same; false when that is not worth it (nothing painted).
    bool paintOverUnderlay(const IntRect& area, const RenderTree::Path& mover);
    void paintPlate(const IntRect& area);
    void bringPlateUpToDate(const IntRect& area);
    void dropPlate();
    void followMovers();

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool everything_ = true;
    uint32_t lastColor_ = 0;
    RenderTree tree_;
    render::Plate plate_;
    render::MovingObjects moving_;
    render::Underlay underlay_;
    // Kept for their storage, which each frame reuses.
    RenderTree::Changes changes_;
    Steps steps_;       // the painting of one repainted area
    Steps plateSteps_;  // the painting of one area of the plate
    std::vector<IntRect> stale_;
};

}  // namespace kit
