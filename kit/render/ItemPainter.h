#pragma once
#include <cairo.h>

#include <cstddef>
#include <vector>

#include "kit/render/RenderItem.h"

namespace kit::render {

// Paints one item into `cr` (source over) within the current clip. The context's matrix is
// left as it was found.
//
// Sampling: cairo samples at pixel centres. A bitmap pixel (i, j) covers the square from (i, j)
// to (i + 1, j + 1) of the bitmap's space, so at an integer translation and scale 1 it lands
// exactly on one target pixel whatever the filter. When scaled, target pixel (x, y) takes the
// source point that its centre (x + 0.5, y + 0.5) maps to: the nearest filter shows the pixel
// that point falls in, the bilinear filter blends the four pixels around it.
void paintItem(cairo_t* cr, const RenderItem& item);

// Paints `count` items in order, leaving out those that miss `area` (all are painted when it
// is null). A bitmap right above its own drop shadow (neighbours in the list showing the same
// pixels, the shadow as a one-colour silhouette shifted by whole bitmap pixels: see
// paintsAsShadowPair) is painted together with it in one pass, from a cached picture of the two;
// that differs from painting them apart only in how bilinear smoothing blends their shared
// edges. Null entries paint nothing and keep the items on either side from being paired.
void paintItems(cairo_t* cr, const RenderItem* const* items, size_t count,
                const IntRect* area = nullptr);
// Paints a whole list of items, as above.
void paintItems(cairo_t* cr, const std::vector<RenderItem>& items);

// Whether `image`, painted right after `shadow`, is painted together with it.
bool paintsAsShadowPair(const RenderItem& shadow, const RenderItem& image);

// Whether the item paints every pixel of `area` fully opaque, so that nothing beneath it shows.
// Conservative: false whenever unsure.
bool coversOpaquely(const RenderItem& item, const IntRect& area);

}  // namespace kit::render
