#include "kit/render/FrameComposer.h"

#include <cstddef>

#include "kit/display/ImageSurface.h"
#include "kit/display/Stage.h"
#include "kit/render/DamageRects.h"
#include "kit/render/ItemPainter.h"
#include "kit/render/PixelRows.h"

namespace kit {
namespace {

constexpr size_t kNone = size_t(-1);

// The last of steps [from, to) that hides the whole area, or kNone.
size_t topCover(const std::vector<RenderTree::PaintStep>& steps, size_t from, size_t to,
                const IntRect& area) {
    for (size_t i = to; i-- > from;) {
        const RenderItem& top = steps[i].image ? *steps[i].image : *steps[i].item;
        if (top.bounds.contains(area) && render::coversOpaquely(top, area)) return i;
    }
    return kNone;
}

void fillColor(cairo_t* cr, uint32_t color) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         (color & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void paintSteps(cairo_t* cr, const std::vector<RenderTree::PaintStep>& steps, size_t from,
                size_t to, const IntRect& area) {
    for (size_t i = from; i < to; ++i) {
        const RenderTree::PaintStep& step = steps[i];
        if (step.raster)
            step.raster->paint(cr, *step.item, step.image, area);
        else
            render::paintWithin(cr, *step.item, step.image, area);
    }
}

// Paints steps [from, to) over the stage colour, all within `area`; whatever lies beneath the
// topmost step that hides the whole area is left out.
void paintOverColor(cairo_t* cr, const std::vector<RenderTree::PaintStep>& steps, size_t from,
                    size_t to, const IntRect& area, uint32_t color) {
    const size_t cover = topCover(steps, from, to, area);
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    if (cover == kNone) fillColor(cr, color);
    paintSteps(cr, steps, cover == kNone ? from : cover, to, area);
    cairo_restore(cr);
}

// Copies the pixels of `area` (within both) from one surface of the frame's size to the other:
// what painting the one as the source over the other there gives, without setting cairo up.
void copyArea(cairo_surface_t* from, cairo_surface_t* into, const IntRect& area) {
    cairo_surface_flush(from);
    cairo_surface_flush(into);
    const int fromStride = cairo_image_surface_get_stride(from);
    const int intoStride = cairo_image_surface_get_stride(into);
    render::copyPixelRows(
        cairo_image_surface_get_data(from) + ptrdiff_t(area.y) * fromStride + ptrdiff_t(area.x) * 4,
        fromStride,
        cairo_image_surface_get_data(into) + ptrdiff_t(area.y) * intoStride + ptrdiff_t(area.x) * 4,
        intoStride, area.width, area.height);
    cairo_surface_mark_dirty_rectangle(into, area.x, area.y, area.width, area.height);
}

}  // namespace

FrameComposer::FrameComposer(int width, int height) {
    resize(width, height);
}

FrameComposer::~FrameComposer() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void FrameComposer::resize(int width, int height) {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    width_ = height_ = 0;
    tree_.reset();
    plate_.resize(0, 0);
    underlay_.drop();
    everything_ = true;
    if (width < 1 || height < 1) return;
    cairo_surface_t* s = createImageSurface(width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    surface_ = s;
    cr_ = cairo_create(s);
    width_ = width;
    height_ = height;
    plate_.resize(width, height);
    // Made now, with the frame, and kept: made when a drag first needs it, its memory's first
    // touch would cost that frame milliseconds.
    plate_.surface();
}

uint8_t* FrameComposer::pixels() const {
    return surface_ ? cairo_image_surface_get_data(surface_) : nullptr;
}

int FrameComposer::stride() const {
    return surface_ ? cairo_image_surface_get_stride(surface_) : 0;
}

const DisplayObject* FrameComposer::plateBoundary() const {
    return tree_.boundary().empty() ? nullptr : tree_.boundary().back();
}

const std::vector<IntRect>& FrameComposer::compose(const Stage& stage) {
    if (stage.stageWidth() != width_ || stage.stageHeight() != height_)
        resize(stage.stageWidth(), stage.stageHeight());
    std::vector<IntRect>& damage = changes_.damage;
    if (!surface_) {
        damage.clear();
        return damage;
    }
    const IntRect frame{0, 0, width_, height_};
    tree_.update(stage, frame, changes_);
    if (changes_.boundaryLost) dropPlate();
    if (changes_.beneathReordered) plate_.invalidateAll();
    if (!damage.empty()) followMovers();
    render::mergeDamage(damage, frame);
    if (everything_ || stage.color() != lastColor_) {
        damage.assign(1, frame);
        plate_.invalidateAll();
    }
    everything_ = false;
    lastColor_ = stage.color();
    if (!tree_.boundary().empty() && !damage.empty()) {
        render::mergeDamage(changes_.beneath, frame);
        for (const IntRect& area : changes_.beneath) bringPlateUpToDate(area);
    }
    // A lone move repainting one area, with no plate: what lies beneath the moved object there
    // may be kept for its next move. Not for a large part of the frame (a full repaint), which
    // would cost a large copy and keep as much memory.
    const bool underlay = tree_.boundary().empty() && changes_.movers.size() == 1 &&
                          damage.size() == 1 &&
                          damage.front().area() * 4 <= int64_t(width_) * height_;
    for (const IntRect& area : damage)
        if (!underlay || !paintOverUnderlay(area, changes_.movers.front().path)) paint(area);
    if (!damage.empty()) cairo_surface_flush(surface_);
    return damage;
}

bool FrameComposer::paintOverUnderlay(const IntRect& area, const RenderTree::Path& mover) {
    const size_t beneath = tree_.stepsIn(area, mover, steps_);
    const size_t cover = topCover(steps_, 0, steps_.size(), area);
    if (cover != kNone && cover >= beneath) return false;  // nothing beneath shows
    const size_t first = cover == kNone ? 0 : cover;
    // One step beneath alone (the background, mostly) costs what copying it costs.
    if (beneath < first + 2) return false;
    const bool overColor = cover == kNone;
    cairo_save(cr_);
    cairo_rectangle(cr_, area.x, area.y, area.width, area.height);
    cairo_clip(cr_);
    if (underlay_.shows(area, lastColor_, overColor, steps_, first, beneath)) {
        underlay_.copyTo(surface_, area);
    } else {
        if (overColor) fillColor(cr_, lastColor_);
        paintSteps(cr_, steps_, first, beneath, area);
        underlay_.keep(surface_, area, lastColor_, overColor, steps_, first, beneath);
    }
    paintSteps(cr_, steps_, beneath, steps_.size(), area);
    cairo_restore(cr_);
    return true;
}

void FrameComposer::followMovers() {
    moving_.frame(changes_.movers);
    const RenderTree::Mover* lowest = moving_.lowest();
    if (lowest && lowest->path != tree_.boundary()) {
        tree_.setBoundary(lowest->path);
        plate_.invalidateAll();
    }
}

void FrameComposer::dropPlate() {
    moving_.forget(tree_.boundary());
    tree_.setBoundary({});
    plate_.invalidateAll();
}

void FrameComposer::bringPlateUpToDate(const IntRect& area) {
    // Tiles that hold nothing yet are painted when a frame first needs them.
    if (!plate_.anyValidIn(area)) return;
    paintPlate(area);
    plate_.markPainted(area);
}

void FrameComposer::paintPlate(const IntRect& area) {
    cairo_t* pc = plate_.context();
    if (!pc) return;
    const size_t beneath = tree_.stepsIn(area, plateSteps_);
    if (tree_.boundary().empty()) {
        dropPlate();
        return;
    }
    paintOverColor(pc, plateSteps_, 0, beneath, area, lastColor_);
}

void FrameComposer::paint(const IntRect& area) {
    const size_t beneath = tree_.stepsIn(area, steps_);
    const size_t cover = topCover(steps_, 0, steps_.size(), area);
    // Steps beneath the boundary that a repaint would paint here. One alone (the background,
    // mostly) costs what copying the plate costs: the plate is worth it only for more.
    const size_t first = cover == kNone ? 0 : cover;
    const bool fromPlate = beneath > first + 1 && plate_.context() != nullptr;
    if (!fromPlate) {
        paintOverColor(cr_, steps_, 0, steps_.size(), area, lastColor_);
        return;
    }
    stale_.clear();
    plate_.claimStale(area, stale_);
    for (const IntRect& tiles : stale_) paintPlate(tiles);
    if (tree_.boundary().empty()) {
        paintOverColor(cr_, steps_, 0, steps_.size(), area, lastColor_);
        return;
    }
    copyArea(plate_.surface(), surface_, area);
    cairo_save(cr_);
    cairo_rectangle(cr_, area.x, area.y, area.width, area.height);
    cairo_clip(cr_);
    paintSteps(cr_, steps_, beneath, steps_.size(), area);
    cairo_restore(cr_);
}

}  // namespace kit
