/*
 * Keeps one rectangle of a composed image frame together with copies of the paint steps that made
 * it, so that a later frame can copy those pixels back instead of repainting them. keep records
 * the pixels and steps, shows checks a later frame's steps and colour against that record, copyTo
 * writes the pixels back, and drop frees the memory.
 */
#include "kit/render/Underlay.h"

#include <cstddef>

#include "kit/render/PixelRows.h"

namespace kit::render {

bool Underlay::shows(const IntRect& area, uint32_t color, bool overColor, const Steps& steps,
                     size_t from, size_t to) const {
    // The kept area must cover the asked area and the step count must match exactly; the colour
    // matters only when painting over it.
    if (!area_.contains(area) || overColor != overColor_ || (overColor && color != color_) ||
        to - from != steps_.size())
        return false;
    for (size_t i = from; i < to; ++i) {
        const Kept& kept = steps_[i - from];
        const RenderTree::PaintStep& step = steps[i];
        if (!step.item->paintsLike(kept.item)) return false;
        // A step without a picture matches only a kept step that had none either.
        if (step.image ? !step.image->paintsLike(kept.image) : !kept.image.bounds.isEmpty())
            return false;
    }
    return true;
}

void Underlay::keep(cairo_surface_t* frame, const IntRect& area, uint32_t color, bool overColor,
                    const Steps& steps, size_t from, size_t to) {
    area_ = {};
    steps_.clear();
    // Cleared first, so an empty area leaves nothing kept.
    if (area.isEmpty()) return;
    color_ = color;
    overColor_ = overColor;
    for (size_t i = from; i < to; ++i)
        steps_.push_back({*steps[i].item, steps[i].image ? *steps[i].image : RenderItem()});
    pixels_.resize(size_t(area.width) * size_t(area.height));
    cairo_surface_flush(frame);
    const uint8_t* data = cairo_image_surface_get_data(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    copyPixelRows(data + std::ptrdiff_t(area.y) * stride + std::ptrdiff_t(area.x) * 4, stride,
                  pixels_.data(), std::ptrdiff_t(area.width) * 4, area.width, area.height);
    area_ = area;
}

void Underlay::copyTo(cairo_surface_t* frame, const IntRect& area) const {
    if (!area_.contains(area)) return;
    cairo_surface_flush(frame);
    uint8_t* data = cairo_image_surface_get_data(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    // For example, with a kept area at (10,20) that is 50 wide and an asked area at (12,21), the
    // copy starts at kept pixel 1*50+2 = 52.
    copyPixelRows(
        &pixels_[size_t(area.y - area_.y) * size_t(area_.width) + size_t(area.x - area_.x)],
        std::ptrdiff_t(area_.width) * 4,
        data + std::ptrdiff_t(area.y) * stride + std::ptrdiff_t(area.x) * 4, stride, area.width,
        area.height);
    cairo_surface_mark_dirty_rectangle(frame, area.x, area.y, area.width, area.height);
}

void Underlay::drop() {
    area_ = {};
    steps_.clear();
    steps_.shrink_to_fit();
    pixels_.clear();
    pixels_.shrink_to_fit();
}

}  // namespace kit::render
