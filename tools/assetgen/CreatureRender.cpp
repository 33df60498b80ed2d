#include "tools/assetgen/CreatureRender.h"

#include "tools/assetgen/Paint.h"

#include <algorithm>

namespace assetgen {
namespace {
// Room around the drawing space for outlines and limbs that stray past it.
constexpr int kPad = 24;

SurfacePtr drawAt(const Creature& c, double t) {
    Canvas canvas(c.width + 2 * kPad, c.height + 2 * kPad);
    cairo_t* cr = canvas.cr();
    cairo_translate(cr, kPad, kPad);
    if (c.facing == Facing::Right) {
        cairo_translate(cr, c.width, 0);
        cairo_scale(cr, -1, 1);
    }
    c.draw(cr, t);
    return canvas.take();
}
}  // namespace

std::vector<SurfacePtr> renderFrames(const Creature& c) {
    std::vector<SurfacePtr> raw;
    Box all;
    for (int k = 0; k < c.frames; ++k) {
        raw.push_back(drawAt(c, double(k) / c.frames));
        all = unite(all, paintedBounds(raw.back().get()));
    }
    all = grow(all, 1, widthOf(raw[0].get()), heightOf(raw[0].get()));
    std::vector<SurfacePtr> frames;
    for (auto& r : raw) frames.push_back(crop(r.get(), all));
    return frames;
}

SurfacePtr renderStill(const Creature& c) {
    SurfacePtr raw = drawAt(c, 0.0);
    const Box box = grow(paintedBounds(raw.get()), 1, widthOf(raw.get()), heightOf(raw.get()));
    return crop(raw.get(), box);
}

SurfacePtr renderIcon(const Creature& c) {
    const double k =
        std::min({1.0, double(kIconMaxWidth) / c.width, double(kIconMaxHeight) / c.height});
    const InkBoost boost(std::clamp(0.55 / k, 1.0, 3.0));
    SurfacePtr still = renderStill(c);
    return fitWithin(still.get(), kIconMaxWidth, kIconMaxHeight);
}

}  // namespace assetgen
