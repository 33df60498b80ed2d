#include "kit/render/BitmapDraw.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/ImageSurface.h"
#include "kit/geom/Rectangle.h"
#include "kit/render/ItemPainter.h"
#include "kit/render/PixelRows.h"

namespace kit::render {

namespace {

void copyRows(cairo_surface_t* to, cairo_surface_t* from, int width, int height) {
    copyPixelRows(cairo_image_surface_get_data(from), cairo_image_surface_get_stride(from),
                  cairo_image_surface_get_data(to), cairo_image_surface_get_stride(to), width,
                  height);
}

// The whole pixels a clip rectangle covers, its edges rounded to the nearest pixel edge.
IntRect snapped(const Rectangle& r) {
    auto edge = [](double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); };
    if (!(r.width > 0) || !(r.height > 0) || !std::isfinite(r.x) || !std::isfinite(r.y)) return {};
    const int l = edge(r.x), t = edge(r.y);
    return {l, t, edge(r.x + r.width) - l, edge(r.y + r.height) - t};
}

}  // namespace

void drawIntoBitmap(BitmapData& bitmap, const DisplayObject& source, const Matrix* matrix,
                    const Rectangle* clipRect) {
    cairo_surface_t* const pixels = bitmap.surface();
    if (!pixels) return;
    const int w = bitmap.width(), h = bitmap.height();
    IntRect area{0, 0, w, h};
    if (clipRect) area = area.intersected(snapped(*clipRect));
    if (area.isEmpty()) return;
    std::vector<RenderItem> items;
    collectRenderItems(source, matrix ? *matrix : Matrix(), RootTransform::Ignore, area, items);
    if (items.empty()) return;

    // Drawing a bitmap into itself reads pixels that the drawing changes: draw into a copy.
    bool readsSelf = false;
    for (const RenderItem& item : items) readsSelf = readsSelf || item.bitmap == &bitmap;
    cairo_surface_t* target = pixels;
    if (readsSelf) {
        target = createImageSurface(w, h);
        if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(target);
            return;
        }
        cairo_surface_flush(pixels);
        copyRows(target, pixels, w, h);
        cairo_surface_mark_dirty(target);
    }

    cairo_t* cr = cairo_create(target);
    if (clipRect) {
        cairo_rectangle(cr, area.x, area.y, area.width, area.height);
        cairo_clip(cr);
    }
    paintItems(cr, items);
    cairo_destroy(cr);
    cairo_surface_flush(target);

    if (readsSelf) {
        copyRows(pixels, target, w, h);
        cairo_surface_destroy(target);
        cairo_surface_mark_dirty(pixels);
    }
    bitmap.markChanged();
}

}  // namespace kit::render
