#include "kit/render/BitmapDraw.h"

#include <cairo.h>

#include <cstring>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/ImageSurface.h"
#include "kit/render/ItemPainter.h"

namespace kit::render {

namespace {

void copyRows(cairo_surface_t* to, cairo_surface_t* from, int width, int height) {
    for (int y = 0; y < height; ++y)
        std::memcpy(cairo_image_surface_get_data(to) + y * cairo_image_surface_get_stride(to),
                    cairo_image_surface_get_data(from) + y * cairo_image_surface_get_stride(from),
                    static_cast<size_t>(width) * 4);
}

}  // namespace

void drawIntoBitmap(BitmapData& bitmap, const DisplayObject& source, const Matrix* matrix) {
    cairo_surface_t* const pixels = bitmap.surface();
    if (!pixels) return;
    const int w = bitmap.width(), h = bitmap.height();
    std::vector<RenderItem> items;
    collectRenderItems(source, matrix ? *matrix : Matrix(), RootTransform::Ignore, {0, 0, w, h},
                       items);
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
