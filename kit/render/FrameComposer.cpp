#include "kit/render/FrameComposer.h"

#include "kit/display/ImageSurface.h"
#include "kit/display/Stage.h"
#include "kit/render/DamageRects.h"
#include "kit/render/ItemPainter.h"

namespace kit {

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
}

uint8_t* FrameComposer::pixels() const {
    return surface_ ? cairo_image_surface_get_data(surface_) : nullptr;
}

int FrameComposer::stride() const {
    return surface_ ? cairo_image_surface_get_stride(surface_) : 0;
}

const std::vector<IntRect>& FrameComposer::compose(const Stage& stage) {
    if (stage.stageWidth() != width_ || stage.stageHeight() != height_)
        resize(stage.stageWidth(), stage.stageHeight());
    damage_.clear();
    if (!surface_) return damage_;
    const IntRect frame{0, 0, width_, height_};
    tree_.update(stage, frame, damage_);
    render::mergeDamage(damage_, frame);
    if (everything_ || stage.color() != lastColor_) damage_.assign(1, frame);
    everything_ = false;
    lastColor_ = stage.color();
    for (const IntRect& area : damage_) paint(area, lastColor_);
    if (!damage_.empty()) cairo_surface_flush(surface_);
    return damage_;
}

void FrameComposer::paint(const IntRect& area, uint32_t stageColor) {
    steps_.clear();
    tree_.stepsIn(area, steps_);
    // Whatever lies beneath the topmost item that hides the whole area need not be painted.
    size_t first = 0;
    bool covered = false;
    for (size_t i = steps_.size(); i-- > 0;) {
        const RenderItem& top = steps_[i].image ? *steps_[i].image : *steps_[i].item;
        if (top.bounds.contains(area) && render::coversOpaquely(top, area)) {
            first = i;
            covered = true;
            break;
        }
    }
    cairo_save(cr_);
    cairo_rectangle(cr_, area.x, area.y, area.width, area.height);
    cairo_clip(cr_);
    if (!covered) {
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr_, ((stageColor >> 16) & 0xFF) / 255.0,
                             ((stageColor >> 8) & 0xFF) / 255.0, (stageColor & 0xFF) / 255.0);
        cairo_paint(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    }
    for (size_t i = first; i < steps_.size(); ++i) {
        const RenderTree::PaintStep& step = steps_[i];
        if (step.raster)
            step.raster->paint(cr_, *step.item, step.image, area);
        else
            render::paintWithin(cr_, *step.item, step.image, area);
    }
    cairo_restore(cr_);
}

}  // namespace kit
