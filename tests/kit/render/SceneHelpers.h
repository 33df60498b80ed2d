/*
 * Builds small display trees for renderer tests: filled rectangles, bitmaps and sprite groups.
 * Each shape is drawn from its own origin and then placed by x and y, so moving it never redraws
 * its graphics.
 */
#pragma once
// Small display trees for renderer tests.
#include <memory>

#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"

namespace scene {

inline std::shared_ptr<kit::Shape> rect(double x, double y, double w, double h, uint32_t rgb,
                                        double alpha = 1) {
    auto s = kit::make<kit::Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

inline std::shared_ptr<kit::Bitmap> bitmap(std::shared_ptr<kit::BitmapData> data, double x = 0,
                                           double y = 0, bool smoothing = false) {
    auto b = kit::make<kit::Bitmap>(std::move(data), kit::PixelSnapping::Auto, smoothing);
    b->setX(x);
    b->setY(y);
    return b;
}

// Adds the children in argument order; with no arguments the sprite starts empty.
template <class... Children>
std::shared_ptr<kit::Sprite> group(Children... children) {
    auto s = kit::make<kit::Sprite>();
    (s->addChild(children), ...);
    return s;
}

}  // namespace scene
