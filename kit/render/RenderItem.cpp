/*
 * Flattens a display subtree into paint items in painting order. Each shown object gives its
 * vector fills, then its bitmap, then its children's items. Each item carries the full matrix, the
 * colour transform and a clipped rectangle of pixels it may touch. placeChild folds a child's
 * placement into its parent's and refuses subtrees that cannot show.
 */
#include "kit/render/RenderItem.h"

#include <cmath>

#include "kit/display/Bitmap.h"
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Graphics.h"
#include "kit/render/BitmapVariants.h"
#include "kit/render/ColorMath.h"
#include "kit/render/MatrixLimits.h"

namespace kit {
namespace {

// NaN lands at the low end, which leaves an empty rectangle.
double limited(double v) {
    // Clamping to plus or minus 1e9 keeps the floor and ceil results within int range before the
    // cast.
    return v > -1e9 ? (v < 1e9 ? v : 1e9) : -1e9;
}
int floorToInt(double v) {
    return static_cast<int>(std::floor(limited(v)));
}
int ceilToInt(double v) {
    return static_cast<int>(std::ceil(limited(v)));
}

// Pixels a transformed rectangle may touch. One pixel of margin covers bilinear sampling, which
// reaches half a pixel past the edge, and antialiased edges.
IntRect pixelBounds(const Matrix& m, const Rectangle& local, const IntRect& clip) {
    Rectangle r = m.apply(local);
    if (r.isEmpty()) return {};
    // A rectangle mapped to x 2.3 through 5.0 gives the pixel span [1, 6): the floor 2 less one,
    // and the ceil 5 plus one.
    int l = floorToInt(r.x) - 1, t = floorToInt(r.y) - 1;
    int rr = ceilToInt(r.right()) + 1, b = ceilToInt(r.bottom()) + 1;
    return IntRect{l, t, rr - l, b - t}.intersected(clip);
}

// Only fills that paint count: an alpha-0 fill leaves no mark.
Rectangle paintedBounds(const Graphics& g) {
    Rectangle r;
    for (const auto& f : g.fills())
        if (f.alpha > 0 && std::isfinite(f.rect.x) && std::isfinite(f.rect.y)) r = r.united(f.rect);
    return r;
}

struct Collector {
    const IntRect& clip;
    std::vector<RenderItem>& out;

    void visit(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct) {
        // The vector content comes before the bitmap, and both come before the children, which
        // keeps out in painting order; items with empty bounds are dropped.
        for (RenderItem item : {graphicsItem(obj, m, ct, clip), bitmapItem(obj, m, ct, clip)})
            if (!item.bounds.isEmpty()) out.push_back(item);
        if (const DisplayObjectContainer* c = obj.asContainer())
            for (const auto& child : c->children()) visitChild(*child, m, ct);
    }

    void visitChild(const DisplayObject& child, const Matrix& parentM,
                    const ColorTransform& parentCt) {
        Matrix m;
        ColorTransform ct;
        if (placeChild(child, parentM, parentCt, m, ct)) visit(child, m, ct);
    }
};

}  // namespace

bool placeChild(const DisplayObject& child, const Matrix& parentMatrix,
                const ColorTransform& parentColor, Matrix& matrix, ColorTransform& color) {
    if (!child.visible()) return false;
    // An undrawable combined matrix hides the whole subtree, since cairo could not take it.
    matrix = child.localMatrix().then(parentMatrix);
    if (!render::isDrawable(matrix)) return false;
    // Alpha is folded into the child's own colour transform before it is concatenated with the
    // parent's, so one transform holds everything inherited.
    color = color::concat(color::withAlpha(child.colorTransform(), child.alpha()), parentColor);
    return !color::hidesEverything(color);
}

RenderItem graphicsItem(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct,
                        const IntRect& clip) {
    RenderItem item;
    const Graphics* g = obj.graphicsContent();
    if (!g) return item;
    item.bounds = pixelBounds(m, paintedBounds(*g), clip);
    if (item.bounds.isEmpty()) return item;
    item.object = &obj;
    item.kind = RenderItem::Kind::Graphics;
    item.matrix = m;
    item.color = ct;
    item.graphics = g;
    item.graphicsVersion = g->version();
    return item;
}

RenderItem bitmapItem(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct,
                      const IntRect& clip) {
    RenderItem item;
    const Bitmap* bmp = obj.asBitmap();
    const BitmapData* data = bmp ? bmp->bitmapData().get() : nullptr;
    if (!data || !data->hasPixels()) return item;
    // Only the part that is not fully transparent can leave a mark.
    const IntRect& c = render::BitmapVariants::of(*data).content();
    item.bounds =
        pixelBounds(m, {double(c.x), double(c.y), double(c.width), double(c.height)}, clip);
    if (item.bounds.isEmpty()) return item;
    item.object = &obj;
    item.kind = RenderItem::Kind::Bitmap;
    item.matrix = m;
    item.color = ct;
    item.bitmap = data;
    item.bitmapVersion = data->version();
    item.smoothing = bmp->smoothing();
    return item;
}

bool RenderItem::paintsLike(const RenderItem& o) const {
    // Two empty items match each other and nothing else, whatever their other fields hold.
    if (bounds.isEmpty() || o.bounds.isEmpty()) return bounds.isEmpty() && o.bounds.isEmpty();
    // Content is compared by pointer and version, not by pixels, so a new version alone makes two
    // items differ.
    return kind == o.kind && matrix == o.matrix && color == o.color && bounds == o.bounds &&
           bitmap == o.bitmap && bitmapVersion == o.bitmapVersion && smoothing == o.smoothing &&
           graphics == o.graphics && graphicsVersion == o.graphicsVersion;
}

void collectRenderItems(const DisplayObject& root, const Matrix& base, RootTransform rootTransform,
                        const IntRect& clip, std::vector<RenderItem>& out) {
    Collector c{clip, out};
    // With Apply, the root goes through placeChild like any child, so its own visibility,
    // transform and alpha count; with Ignore, only base is checked.
    if (rootTransform == RootTransform::Apply) {
        c.visitChild(root, base, ColorTransform());
        return;
    }
    if (!render::isDrawable(base)) return;
    c.visit(root, base, ColorTransform());
}

}  // namespace kit
