#pragma once
#include <cairo.h>

#include "kit/geom/Matrix.h"
#include "kit/render/RenderItem.h"

namespace kit {

class DisplayObject;

// Draws `root` and its subtree into `cr` (source over), within the context's current clip.
// `base` maps the root's parent space to the target's device pixels (the context's own
// transformation is not used); with RootTransform::Ignore it maps the root's own space instead,
// and the root's own position, scale, alpha, colour transform and visibility are left out (its
// children's all count). Pixel sampling is described in ItemPainter.h.
//
// A container paints its own graphics first, then its children in index order. Alpha and colour
// transforms multiply down the tree. Invisible subtrees, objects whose transform cannot be used
// and disposed pixels draw nothing, and never disturb the rest of the drawing.
void renderDisplayObject(cairo_t* cr, const DisplayObject& root, const Matrix& base,
                         RootTransform rootTransform = RootTransform::Apply);

}  // namespace kit
