#include "kit/render/Renderer.h"

#include <vector>

#include "kit/render/ItemPainter.h"

namespace kit {
namespace {

// The pixels a context can reach: its target's size when that is an image, else unbounded.
IntRect targetArea(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE)
        return {0, 0, cairo_image_surface_get_width(target),
                cairo_image_surface_get_height(target)};
    constexpr int kFar = 1 << 28;
    return {-kFar, -kFar, 2 * kFar, 2 * kFar};
}

}  // namespace

void renderDisplayObject(cairo_t* cr, const DisplayObject& root, const Matrix& base,
                         RootTransform rootTransform) {
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
    std::vector<RenderItem> items;
    collectRenderItems(root, base, rootTransform, targetArea(cr), items);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    render::paintItems(cr, items);
    cairo_restore(cr);
}

}  // namespace kit
