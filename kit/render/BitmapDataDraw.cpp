// BitmapData::draw lives with the renderer, which it needs; the rest of BitmapData does not.
#include <cairo.h>

#include <cstring>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/ImageSurface.h"
#include "kit/render/ItemPainter.h"

namespace kit {

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix) {
    if (!surface_) return;
    const int w = width(), h = height();
    // The source's own transform, alpha, colour transform and visibility are left out; only
    // `matrix` places it.
    std::vector<RenderItem> items;
    collectRenderItems(source, matrix ? *matrix : Matrix(), RootTransform::Ignore, {0, 0, w, h},
                       items);
    if (items.empty()) return;

    // Drawing a bitmap into itself reads pixels that the drawing changes: draw into a copy.
    bool readsSelf = false;
    for (const RenderItem& item : items) readsSelf = readsSelf || item.bitmap == this;
    cairo_surface_t* target = surface_;
    if (readsSelf) {
        target = createImageSurface(w, h);
        if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(target);
            return;
        }
        cairo_surface_flush(surface_);
        for (int y = 0; y < h; ++y)
            std::memcpy(
                cairo_image_surface_get_data(target) + y * cairo_image_surface_get_stride(target),
                cairo_image_surface_get_data(surface_) +
                    y * cairo_image_surface_get_stride(surface_),
                static_cast<size_t>(w) * 4);
        cairo_surface_mark_dirty(target);
    }

    cairo_t* cr = cairo_create(target);
    render::paintItems(cr, items.data(), items.size());
    cairo_destroy(cr);
    cairo_surface_flush(target);

    if (readsSelf) {
        for (int y = 0; y < h; ++y)
            std::memcpy(
                cairo_image_surface_get_data(surface_) +
                    y * cairo_image_surface_get_stride(surface_),
                cairo_image_surface_get_data(target) + y * cairo_image_surface_get_stride(target),
                static_cast<size_t>(w) * 4);
        cairo_surface_destroy(target);
        cairo_surface_mark_dirty(surface_);
    }
    markChanged();
}

}  // namespace kit
