/*
 * Paints display-object subtrees into a bitmap's pixels, either in one go (drawIntoBitmap) or a
 * band of rows at a time (BandedDraw). Both collect render items from the source with its root
 * transform ignored, then check whether any item reads the target bitmap itself. drawIntoBitmap
 * then paints into a copy and writes back only the clipped rows. BandedDraw builds its PaintPlan
 * once in the constructor; paintRows fills and paints one band through a cairo surface of its own
 * over the bitmap's memory, or, when the plan reads the target, falls back to the bitmap's own
 * fillRect and draw. The destructor marks the pixels dirty and changed, so it must come after
 * every paintRows call.
 */
#include "kit/render/BitmapDraw.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/ImageSurface.h"
#include "kit/display/PixelMath.h"
#include "kit/geom/Rectangle.h"
#include "kit/render/ItemPainter.h"
#include "kit/render/PixelRows.h"

namespace kit::render {

namespace {

// Rows top to top + height - 1 of `from` copied into `to`.
void copyRows(cairo_surface_t* to, cairo_surface_t* from, int width, int top, int height) {
    const std::ptrdiff_t fromStride = cairo_image_surface_get_stride(from);
    const std::ptrdiff_t toStride = cairo_image_surface_get_stride(to);
    copyPixelRows(cairo_image_surface_get_data(from) + top * fromStride, fromStride,
                  cairo_image_surface_get_data(to) + top * toStride, toStride, width, height);
}

// The whole pixels a clip rectangle covers, its edges rounded to the nearest pixel edge.
IntRect snapped(const Rectangle& r) {
    // Clamping to ±1e9 keeps the int cast from overflowing. For x 2.4 and width 3.3, the left edge
    // is 2 and the right edge is lround(5.7) = 6, so the width is 4.
    auto edge = [](double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); };
    // Zero, negative or NaN sizes and a non-finite origin give an empty rectangle, so the
    // intersection below is empty and the draw does nothing.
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
    // A clip of (-5, -5, 20, 20) on a 10×10 bitmap snaps to (-5, -5, 20, 20) and is cut here to
    // (0, 0, 10, 10).
    if (clipRect) area = area.intersected(snapped(*clipRect));
    if (area.isEmpty()) return;
    std::vector<RenderItem> items;
    collectRenderItems(source, matrix ? *matrix : Matrix(), RootTransform::Ignore, area, items);
    if (items.empty()) return;

    // Drawing a bitmap into itself reads pixels that the drawing changes: draw into a copy.
    bool readsSelf = false;
    for (const RenderItem& item : items) readsSelf = readsSelf || item.bitmap == &bitmap;
    cairo_surface_t* target = pixels;
    // The whole bitmap is copied, since items may read any of its pixels, not only those inside
    // the area.
    if (readsSelf) {
        target = createImageSurface(w, h);
        if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(target);
            return;
        }
        // A flush before reading the raw memory; mark_dirty after writing it, so cairo does not
        // use stale pixels.
        cairo_surface_flush(pixels);
        copyRows(target, pixels, w, 0, h);
        cairo_surface_mark_dirty(target);
    }

    cairo_t* cr = cairo_create(target);
    // Without clipRect the area is the whole bitmap, so no clip is needed.
    if (clipRect) {
        cairo_rectangle(cr, area.x, area.y, area.width, area.height);
        cairo_clip(cr);
    }
    paintItems(cr, items);
    cairo_destroy(cr);
    cairo_surface_flush(target);

    if (readsSelf) {
        // Only the clipped rows can have changed; the others, which another thread may be
        // reading (a picture encoded while its lower rows are drawn), are not written again.
        copyRows(pixels, target, w, area.y, area.height);
        cairo_surface_destroy(target);
        cairo_surface_mark_dirty(pixels);
    }
    bitmap.markChanged();
}

BandedDraw::BandedDraw(BitmapData& target, std::uint32_t fill, const std::vector<Layer>& layers)
    : target_(target),
      fill_(fill),
      fillWord_(pixel::premultiply(target.transparent() ? fill : fill | 0xFF000000u)),
      layers_(layers),
      plan_(std::make_unique<PaintPlan>()) {
    cairo_surface_t* const pixels = target.surface();
    if (!pixels) return;
    const IntRect all{0, 0, target.width(), target.height()};
    std::vector<RenderItem> items;
    for (const Layer& layer : layers_) {
        if (!layer.source) continue;
        items.clear();
        // Every layer is collected against the whole bitmap, so that bands need only their clip
        // and share one plan.
        collectRenderItems(*layer.source, layer.matrix, RootTransform::Ignore, all, items);
        plan_->add(items);
    }
    readsTarget_ = plan_->paintsFrom(target);
    // The flush makes the raw fills in paintRows start from the current pixels.
    cairo_surface_flush(pixels);
}

BandedDraw::~BandedDraw() {
    // Bands wrote the memory directly, so cairo is told here, once, after all of them.
    if (cairo_surface_t* const pixels = target_.surface()) cairo_surface_mark_dirty(pixels);
    target_.markChanged();
}

bool BandedDraw::paintRows(int top, int height) const {
    cairo_surface_t* const pixels = target_.surface();
    if (!pixels) return true;
    // For top -3 and height 10 on a bitmap 5 rows high, this leaves rows 0 to 4.
    const IntRect rows = IntRect{0, top, target_.width(), height}.intersected(
        {0, 0, target_.width(), target_.height()});
    if (rows.isEmpty()) return true;
    // Each band is filled and drawn as BitmapData::draw would draw it, clipped to the band, with
    // the copy-and-restore that drawing into itself needs.
    if (readsTarget_) {
        const Rectangle clip(rows.x, rows.y, rows.width, rows.height);
        target_.fillRect(clip, fill_);
        for (const Layer& layer : layers_)
            if (layer.source) target_.draw(*layer.source, &layer.matrix, &clip);
        return true;
    }
    unsigned char* const data = cairo_image_surface_get_data(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    // Only rows.width words of each row in the band are written.
    for (int y = rows.y; y < rows.y + rows.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::fill(row, row + rows.width, fillWord_);
    }
    // A surface of this band's own over the bitmap's memory: cairo objects are not shared
    // between threads, and its clip keeps it to the band's rows.
    cairo_surface_t* band = cairo_image_surface_create_for_data(
        data, cairo_image_surface_get_format(pixels), target_.width(), target_.height(), stride);
    cairo_t* cr = cairo_create(band);
    cairo_rectangle(cr, rows.x, rows.y, rows.width, rows.height);
    cairo_clip(cr);
    // False when the plan could not paint or cairo reported an error, such as running out of
    // memory.
    const bool painted =
        plan_->paint(cr, PaintPlan::Pictures::OwnViews) && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // The flush before destroying makes sure the painted pixels are in the bitmap's memory.
    cairo_surface_flush(band);
    cairo_surface_destroy(band);
    return painted;
}

}  // namespace kit::render
