#pragma once
#include <cairo.h>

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
// cairo hands pixman a fixed-point transform, whose rounding shifts with the picture's offset.
// So an item that has a picture is always painted from it, never in place, and every frame
// shows it alike. A shadow and its picture painted as one picture are rounded once where
// painted apart they would be rounded twice: where the shadow shows through translucent
// pixels, the two ways differ by a few levels.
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

  private:
    bool paintsAsBefore(const RenderItem& item, const RenderItem* image) const;
    bool make(const RenderItem& item, const RenderItem* image);

    cairo_surface_t* picture_ = nullptr;
    cairo_pattern_t* source_ = nullptr;  // the picture as a source placed at `at_`
    bool valid_ = false;                 // whether the picture shows the two items below
    IntRect at_;                         // where the picture lies in target pixels
    RenderItem item_;
    RenderItem image_;  // empty bounds: painted alone
};

}  // namespace kit::render
