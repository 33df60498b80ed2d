#pragma once
#include <cairo.h>
#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kit/render/IntRect.h"
#include "kit/render/RenderItem.h"

namespace kit::render {

// A picture of one bitmap item, or of a drop shadow and its picture, as painted at its place,
// kept so that repainting it while it stays unchanged costs a plain copy instead of a scaled,
// filtered or tinted paint. An item that changes gets a new picture the next time it is
// painted; one that is already a plain copy gets none.
//
// The picture is the item painted over nothing, and copying it ends with the same source-over
// step as painting the item in place. The sampling positions are not quite the same, though:
// cairo hands pixman a fixed-point transform, whose rounding depends on where the picture lies.
// So an item that has a picture is always painted from it, never in place, and every frame
// shows it alike. A shadow and its picture painted as one picture are rounded once where
// painted apart they would be rounded twice: where the shadow shows through translucent
// pixels, the two ways differ by a few levels.
//
// A picture is painted from the item's placement within a whole pixel (its translation's
// fraction), never from where that pixel lies: an item moved by whole pixels and otherwise
// unchanged keeps its picture, moved along, and still shows exactly what a new picture would.
// An item moved by a fraction of a pixel is sampled at other points of its bitmap and needs a
// new picture. (A position moved by whole pixels keeps its fraction to the last bit as long as
// it stays within the same power of two; across one, the picture is simply made anew.)
class ItemRaster {
  public:
    ItemRaster() = default;
    ~ItemRaster();
    ItemRaster(ItemRaster&& o) noexcept;
    ItemRaster& operator=(ItemRaster&& o) noexcept;
    ItemRaster(const ItemRaster&) = delete;
    ItemRaster& operator=(const ItemRaster&) = delete;

    // Paints `item`, with `image` right after it (as paintWithin), clipped to `area`.
    void paint(cairo_t* cr, const RenderItem& item, const RenderItem* image, const IntRect& area);
    // Lets go of the picture.
    void reset();

    // The item (and image) as painted into a picture: moved by whole pixels, (-dx, -dy), so
    // that the item's translation lies in [0, 1), with their bounds moved along.
    struct Placed {
        RenderItem item;
        RenderItem image;  // empty bounds: painted alone
        int dx = 0, dy = 0;
        bool fits = false;  // false: too far out to be placed so
    };
    static Placed placed(const RenderItem& item, const RenderItem* image);

  private:
    bool paintsAsBefore(const RenderItem& item, const RenderItem* image) const;
    bool make(const Placed& p);
    // Lets go of the picture, keeping its memory for the next one.
    void dropPicture();
    void placeAt(int dx, int dy);
    // Blends the picture's pixels in `r` (within it, in target pixels) into the target of `cr`
    // without cairo, where that gives the same pixels; false when it cannot.
    bool blendDirectly(cairo_t* cr, const IntRect& r);

    cairo_surface_t* picture_ = nullptr;
    cairo_pattern_t* source_ = nullptr;   // the picture as a source placed at `at_`
    pixman_image_t* pixels_ = nullptr;    // the picture's pixels, for blendDirectly
    std::unique_ptr<uint32_t[]> memory_;  // the picture's pixels
    size_t memoryWords_ = 0;
    bool valid_ = false;  // whether the picture shows the items below
    IntRect at_;          // where the picture lies in target pixels
    RenderItem item_;     // as last painted
    RenderItem image_;    // empty bounds: painted alone
    Placed made_;         // as painted into the picture
};

}  // namespace kit::render
