#include "tools/assetgen/CreatureRender.h"

#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {
namespace {
// Room around the drawing space for outlines, fins and fronds that swing past it, so that no
// pose reaches the canvas edge and gets cut flat (one that does fails the run).
int padOf(const Creature& c) {
    return std::max(40, std::max(c.width, c.height) / 3);
}

SurfacePtr drawAt(const Creature& c, double t) {
    const int pad = padOf(c);
    Canvas canvas(c.width + 2 * pad, c.height + 2 * pad);
    cairo_t* cr = canvas.cr();
    cairo_translate(cr, pad, pad);
    if (c.facing == Facing::Right) {
        cairo_translate(cr, c.width, 0);
        cairo_scale(cr, -1, 1);
    }
    c.draw(cr, t);
    return canvas.take();
}

// Paint on the canvas edge means the canvas cut the drawing: a fault of the drawing.
Box paintedWithin(cairo_surface_t* raw, const Creature& c) {
    const Box box = paintedBounds(raw);
    if (box.x == 0 || box.y == 0 || box.x + box.w == widthOf(raw) ||
        box.y + box.h == heightOf(raw)) {
        std::fprintf(stderr, "assetgen: %s%s runs off its canvas\n", c.sheet.c_str(),
                     c.image.c_str());
        throw CutDrawing{};
    }
    return box;
}
}  // namespace

std::vector<SurfacePtr> renderFrames(const Creature& c) {
    std::vector<SurfacePtr> raw;
    Box all;
    for (int k = 0; k < c.frames; ++k) {
        raw.push_back(drawAt(c, double(k) / c.frames));
        all = unite(all, paintedWithin(raw.back().get(), c));
    }
    all = grow(all, 1, widthOf(raw[0].get()), heightOf(raw[0].get()));
    std::vector<SurfacePtr> frames;
    for (auto& r : raw) frames.push_back(crop(r.get(), all));
    return frames;
}

SurfacePtr renderStill(const Creature& c) {
    SurfacePtr raw = drawAt(c, 0.0);
    const Box box = grow(paintedWithin(raw.get(), c), 1, widthOf(raw.get()), heightOf(raw.get()));
    return crop(raw.get(), box);
}

SurfacePtr renderIcon(const Creature& c) {
    // The tile keeps a clear pixel all round, so the shrunken picture never touches its edge.
    const int maxW = int(kIconMaxWidth * c.iconShare) - 2;
    const int maxH = int(kIconMaxHeight * c.iconShare) - 2;
    const double k = std::min({1.0, double(maxW) / c.width, double(maxH) / c.height});
    const InkBoost boost(std::clamp(0.55 / k, 1.0, 3.0));
    SurfacePtr still = renderStill(c);
    SurfacePtr small = fitWithin(still.get(), maxW, maxH);
    const Box inside{-1, -1, widthOf(small.get()) + 2, heightOf(small.get()) + 2};
    return crop(small.get(), inside);
}

}  // namespace assetgen
