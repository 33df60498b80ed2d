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

// Paints `item`, clipped to `area`. With `image`, paints that right after it; when the two are
// a bitmap right above its own drop shadow (see paintsAsShadowPair) they are painted together
// in one pass, from a cached picture of the two, which differs from painting them apart only in
// how bilinear smoothing blends their shared edges.
void paintWithin(cairo_t* cr, const RenderItem& item, const RenderItem* image, const IntRect& area);
// As paintWithin into pixels of `area` that may hold anything: they end as if they had been
// cleared to transparent first (pixels outside the item's bounds included), except that where a
// smoothed picture is scaled, not turned, a channel may round one level apart.
void paintWithinOverAnything(cairo_t* cr, const RenderItem& item, const RenderItem* image,
                             const IntRect& area);
// Paints a list of items in order, each drop shadow together with the picture right above it.
void paintItems(cairo_t* cr, const std::vector<RenderItem>& items);

// Whether `image`, painted right after `shadow`, is painted together with it.
bool paintsAsShadowPair(const RenderItem& shadow, const RenderItem& image);
// Whether `shadow` is a drop shadow of `image`: the same pixels as a one-colour silhouette,
// overlapping them, however far it is shifted.
bool isDropShadow(const RenderItem& shadow, const RenderItem& image);

// Whether painting the item is a plain copy of its pixels, one for one at whole-pixel offsets.
bool plainCopy(const RenderItem& item);

// Whether the item paints every pixel of `area` fully opaque, so that nothing beneath it shows.
// Conservative: false whenever unsure.
bool coversOpaquely(const RenderItem& item, const IntRect& area);

}  // namespace kit::render
