#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/display/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/render/IntRect.h"

namespace kit {

class DisplayObject;
class BitmapData;
class Graphics;
class Object;

// One thing to paint, with everything inherited from its ancestors already folded in. A frame
// is a list of these in painting order.
struct RenderItem {
    enum class Kind : uint8_t { Graphics, Bitmap };

    const DisplayObject* object = nullptr;
    // Tells a dead object from a new one at the same address; empty for objects that no
    // shared_ptr owns.
    std::weak_ptr<const Object> owner;
    Kind kind = Kind::Graphics;
    Matrix matrix;         // object space to target pixels
    ColorTransform color;  // concatenated down the tree, alpha folded into alphaMultiplier

    const BitmapData* bitmap = nullptr;  // Kind::Bitmap
    uint64_t bitmapVersion = 0;
    bool smoothing = false;

    const Graphics* graphics = nullptr;  // Kind::Graphics
    uint64_t graphicsVersion = 0;

    IntRect bounds;  // target pixels the item may touch, clipped to the target

    // Same object drawn the same way: repainting it would give the same pixels.
    bool paintsLike(const RenderItem& o) const;
};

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
