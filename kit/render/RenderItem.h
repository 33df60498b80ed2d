#pragma once
#include <cstdint>
#include <vector>

#include "kit/display/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/render/IntRect.h"

namespace kit {

class DisplayObject;
class BitmapData;
class Graphics;

// One thing to paint, with everything inherited from its ancestors already folded in. A frame
// is a list of these in painting order.
struct RenderItem {
    enum class Kind : uint8_t { Graphics, Bitmap };

    const DisplayObject* object = nullptr;
    Kind kind = Kind::Graphics;
    Matrix matrix;         // object space to target pixels
    ColorTransform color;  // concatenated down the tree, alpha folded into alphaMultiplier

    const BitmapData* bitmap = nullptr;  // Kind::Bitmap
    uint64_t bitmapVersion = 0;
    bool smoothing = false;

    const Graphics* graphics = nullptr;  // Kind::Graphics
    uint64_t graphicsVersion = 0;

    IntRect bounds;  // target pixels the item may touch, clipped to the target; empty: no item

    // Drawn the same way: repainting it would give the same pixels.
    bool paintsLike(const RenderItem& o) const;
};

// How a child is shown within a parent placed at `parentMatrix` with `parentColor`: its matrix
// to target pixels and its colour transform with everything inherited folded in. False when
// nothing of its subtree can show (invisible, an unusable transform, fully transparent).
bool placeChild(const DisplayObject& child, const Matrix& parentMatrix,
                const ColorTransform& parentColor, Matrix& matrix, ColorTransform& color);

// The items an object paints itself, beneath its children, when placed at `m` with `ct`: its
// vector content, and its pixels when it is a Bitmap. An item that shows nothing within `clip`
// comes back with empty bounds.
RenderItem graphicsItem(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct,
                        const IntRect& clip);
RenderItem bitmapItem(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct,
                      const IntRect& clip);

// Which transform of the root counts: a child's (the stage) or none (BitmapData::draw, where the
// caller's matrix stands in for it).
enum class RootTransform { Apply, Ignore };

// Flattens the subtree under `root` into painting order. `base` maps the root's parent space
// (or, with RootTransform::Ignore, the root's own space) to target pixels; items entirely outside
// `clip` are left out. Invisible subtrees, objects whose transform cannot be used (zero scale,
// NaN or infinite values), fully transparent subtrees and pixel-less bitmaps give no items.
void collectRenderItems(const DisplayObject& root, const Matrix& base, RootTransform rootTransform,
                        const IntRect& clip, std::vector<RenderItem>& out);

}  // namespace kit
