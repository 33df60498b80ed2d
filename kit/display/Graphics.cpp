#include "kit/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "kit/display/DisplayObject.h"

namespace kit {

void Graphics::clear() {
    fills_.clear();
    filling_ = false;
    changed();
}

void Graphics::beginFill(uint32_t color, double alpha) {
    filling_ = true;
    color_ = color & 0xFFFFFF;
    alpha_ = std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0);
}

void Graphics::endFill() {
    filling_ = false;
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (!filling_) return;
    fills_.push_back({Fill::Kind::Rect, {x, y, width, height}, 0, 0, color_, alpha_});
    changed();
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (!filling_) return;
    fills_.push_back({Fill::Kind::RoundRect,
                      {x, y, width, height},
                      ellipseWidth,
                      ellipseHeight,
                      color_,
                      alpha_});
    changed();
}

namespace {
// Versions are unique across all Graphics, like the pixels' versions of BitmapData.
uint64_t versionCounter = 0;
}  // namespace

Graphics::Graphics(DisplayObject* owner) : owner_(owner), version_(++versionCounter) {}

void Graphics::changed() {
    version_ = ++versionCounter;
    if (owner_) owner_->markChanged();
}

namespace {
// A fill with a coordinate that is not a finite number is never drawn; it neither counts for
// the bounds (a NaN would spread through every union) nor takes presses.
bool isUsable(const Rectangle& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}
}  // namespace

Rectangle Graphics::bounds() const {
    Rectangle r;
    for (const auto& f : fills_)
        if (isUsable(f.rect)) r = r.united(f.rect);
    return r;
}

bool Graphics::hits(double x, double y) const {
    for (const auto& f : fills_) {
        const Rectangle& r = f.rect;
        if (!isUsable(r) || !r.contains(x, y)) continue;
        if (f.kind == Fill::Kind::Rect) return true;
        // Outside the corner ellipses counts as a miss.
        double rx = std::min(f.ellipseWidth / 2, r.width / 2);
        double ry = std::min(f.ellipseHeight / 2, r.height / 2);
        if (rx <= 0 || ry <= 0) return true;
        double cx = std::clamp(x, r.x + rx, r.right() - rx);
        double cy = std::clamp(y, r.y + ry, r.bottom() - ry);
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) return true;
    }
    return false;
}

}  // namespace kit
