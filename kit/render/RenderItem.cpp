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
        if (const Graphics* g = obj.graphicsContent()) {
            IntRect b = pixelBounds(m, paintedBounds(*g), clip);
            if (!b.isEmpty()) {
                RenderItem& item = add(obj, RenderItem::Kind::Graphics, m, ct, b);
                item.graphics = g;
                item.graphicsVersion = g->version();
            }
        }
        if (auto* bmp = dynamic_cast<const Bitmap*>(&obj)) {
            const BitmapData* data = bmp->bitmapData().get();
            if (data && data->hasPixels()) {
                // Only the part that is not fully transparent can leave a mark.
                const IntRect& c = render::BitmapVariants::of(*data).content();
                IntRect b = pixelBounds(
                    m, {double(c.x), double(c.y), double(c.width), double(c.height)}, clip);
                if (!b.isEmpty()) {
                    RenderItem& item = add(obj, RenderItem::Kind::Bitmap, m, ct, b);
                    item.bitmap = data;
                    item.bitmapVersion = data->version();
                    item.smoothing = bmp->smoothing();
                }
            }
        }
        if (const DisplayObjectContainer* c = obj.asContainer())
            for (const auto& child : c->children()) visitChild(*child, m, ct);
    }

    void visitChild(const DisplayObject& child, const Matrix& parentM,
                    const ColorTransform& parentCt) {
        if (!child.visible()) return;
        Matrix m = child.localMatrix().then(parentM);
        if (!render::isDrawable(m)) return;
        ColorTransform ct =
            color::concat(color::withAlpha(child.colorTransform(), child.alpha()), parentCt);
        if (color::hidesEverything(ct)) return;
        visit(child, m, ct);
    }

    RenderItem& add(const DisplayObject& obj, RenderItem::Kind kind, const Matrix& m,
                    const ColorTransform& ct, const IntRect& bounds) {
        RenderItem& item = out.emplace_back();
        item.object = &obj;
        item.owner = obj.weak_from_this();
        item.kind = kind;
        item.matrix = m;
        item.color = ct;
        item.bounds = bounds;
        return item;
    }
};

}  // namespace

bool RenderItem::paintsLike(const RenderItem& o) const {
    if (object != o.object || kind != o.kind) return false;
    // Held weak references keep their control blocks alive, so a matching control block is the
    // same object, never a new one at a recycled address.
    if (owner.owner_before(o.owner) || o.owner.owner_before(owner)) return false;
    return matrix == o.matrix && color == o.color && bounds == o.bounds && bitmap == o.bitmap &&
           bitmapVersion == o.bitmapVersion && smoothing == o.smoothing && graphics == o.graphics &&
           graphicsVersion == o.graphicsVersion;
}

void collectRenderItems(const DisplayObject& root, const Matrix& base, RootTransform rootTransform,
                        const IntRect& clip, std::vector<RenderItem>& out) {
    Collector c{clip, out};
    if (rootTransform == RootTransform::Apply) {
        c.visitChild(root, base, ColorTransform());
        return;
    }
    if (!render::isDrawable(base)) return;
    c.visit(root, base, ColorTransform());
}

}  // namespace kit
