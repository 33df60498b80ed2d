#include "kit/render/ItemRaster.h"

#include <utility>

#include "kit/display/ImageSurface.h"
#include "kit/render/ItemPainter.h"

namespace kit::render {

ItemRaster::~ItemRaster() {
    reset();
}

ItemRaster::ItemRaster(ItemRaster&& o) noexcept
    : picture_(std::exchange(o.picture_, nullptr)),
      source_(std::exchange(o.source_, nullptr)),
      valid_(std::exchange(o.valid_, false)),
      at_(o.at_),
      item_(o.item_),
      image_(o.image_) {}

ItemRaster& ItemRaster::operator=(ItemRaster&& o) noexcept {
    if (this != &o) {
        reset();
        picture_ = std::exchange(o.picture_, nullptr);
        source_ = std::exchange(o.source_, nullptr);
        valid_ = std::exchange(o.valid_, false);
        at_ = o.at_;
        item_ = o.item_;
        image_ = o.image_;
    }
    return *this;
}

void ItemRaster::reset() {
    if (source_) cairo_pattern_destroy(source_);
    if (picture_) cairo_surface_destroy(picture_);
    source_ = nullptr;
    picture_ = nullptr;
    valid_ = false;
}

bool ItemRaster::paintsAsBefore(const RenderItem& item, const RenderItem* image) const {
    if (!valid_ || !item.paintsLike(item_)) return false;
    return image ? image->paintsLike(image_) : image_.bounds.isEmpty();
}

void ItemRaster::paint(cairo_t* cr, const RenderItem& item, const RenderItem* image,
                       const IntRect& area) {
    if (!paintsAsBefore(item, image) && !make(item, image)) {
        paintWithin(cr, item, image, area);
        return;
    }
    IntRect r = at_.intersected(area);
    if (r.isEmpty()) return;
    cairo_set_source(cr, source_);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
}

bool ItemRaster::make(const RenderItem& item, const RenderItem* image) {
    valid_ = false;
    // Already a plain copy: a picture would cost memory and save nothing.
    if (plainCopy(item) && (!image || plainCopy(*image))) {
        reset();
        return false;
    }
    IntRect at = image ? item.bounds.united(image->bounds) : item.bounds;
    if (picture_ && cairo_image_surface_get_width(picture_) == at.width &&
        cairo_image_surface_get_height(picture_) == at.height) {
        // Same size, as for an item that moved: the memory is reused.
        cairo_t* clear = cairo_create(picture_);
        cairo_set_operator(clear, CAIRO_OPERATOR_CLEAR);
        cairo_paint(clear);
        cairo_destroy(clear);
    } else {
        reset();
        picture_ = createImageSurface(at.width, at.height);
        if (cairo_surface_status(picture_) != CAIRO_STATUS_SUCCESS) {
            reset();
            return false;
        }
    }
    // A device offset of whole pixels puts the item's place at the picture's origin.
    cairo_surface_set_device_offset(picture_, -at.x, -at.y);
    cairo_t* pc = cairo_create(picture_);
    paintWithin(pc, item, image, at);
    cairo_destroy(pc);
    cairo_surface_set_device_offset(picture_, 0, 0);
    cairo_surface_flush(picture_);
    if (!source_) source_ = cairo_pattern_create_for_surface(picture_);
    cairo_matrix_t place;
    cairo_matrix_init_translate(&place, -at.x, -at.y);
    cairo_pattern_set_matrix(source_, &place);
    valid_ = true;
    at_ = at;
    item_ = item;
    image_ = image ? *image : RenderItem();
    return true;
}

}  // namespace kit::render
