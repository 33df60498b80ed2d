#include "kit/render/ItemRaster.h"

#include <cmath>
#include <utility>

#include "kit/display/ImageSurface.h"
#include "kit/render/ItemPainter.h"

namespace kit::render {
namespace {

// Beyond this, whole pixels are not taken off (positions that large never show anyway).
constexpr double kFar = 1 << 28;

bool samePlacing(const ItemRaster::Placed& a, const ItemRaster::Placed& b) {
    return a.item.paintsLike(b.item) && a.image.paintsLike(b.image);
}

IntRect moved(const IntRect& r, int dx, int dy) {
    return r.isEmpty() ? r : IntRect{r.x + dx, r.y + dy, r.width, r.height};
}

}  // namespace

ItemRaster::~ItemRaster() {
    reset();
}

ItemRaster::ItemRaster(ItemRaster&& o) noexcept
    : picture_(std::exchange(o.picture_, nullptr)),
      source_(std::exchange(o.source_, nullptr)),
      valid_(std::exchange(o.valid_, false)),
      at_(o.at_),
      item_(o.item_),
      image_(o.image_),
      made_(o.made_) {}

ItemRaster& ItemRaster::operator=(ItemRaster&& o) noexcept {
    if (this != &o) {
        reset();
        picture_ = std::exchange(o.picture_, nullptr);
        source_ = std::exchange(o.source_, nullptr);
        valid_ = std::exchange(o.valid_, false);
        at_ = o.at_;
        item_ = o.item_;
        image_ = o.image_;
        made_ = o.made_;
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

ItemRaster::Placed ItemRaster::placed(const RenderItem& item, const RenderItem* image) {
    Placed p;
    p.item = item;
    if (image) p.image = *image;
    const double tx = item.matrix.tx, ty = item.matrix.ty;
    if (!(std::fabs(tx) < kFar && std::fabs(ty) < kFar)) return p;
    p.dx = static_cast<int>(std::floor(tx));
    p.dy = static_cast<int>(std::floor(ty));
    // tx - floor(tx) is exact: the item's fraction is kept to the last bit.
    auto place = [&](RenderItem& r) {
        r.matrix.tx -= p.dx;
        r.matrix.ty -= p.dy;
        r.bounds = moved(r.bounds, -p.dx, -p.dy);
    };
    place(p.item);
    if (image) place(p.image);
    p.fits = true;
    return p;
}

bool ItemRaster::paintsAsBefore(const RenderItem& item, const RenderItem* image) const {
    if (!valid_ || !item.paintsLike(item_)) return false;
    return image ? image->paintsLike(image_) : image_.bounds.isEmpty();
}

void ItemRaster::paint(cairo_t* cr, const RenderItem& item, const RenderItem* image,
                       const IntRect& area) {
    if (!paintsAsBefore(item, image)) {
        const Placed p = placed(item, image);
        if (!p.fits || !((valid_ && samePlacing(p, made_)) || make(p))) {
            valid_ = false;
            paintWithin(cr, item, image, area);
            return;
        }
        placeAt(p.dx, p.dy);
        item_ = item;
        image_ = image ? *image : RenderItem();
    }
    IntRect r = at_.intersected(area);
    if (r.isEmpty()) return;
    cairo_set_source(cr, source_);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
}

void ItemRaster::placeAt(int dx, int dy) {
    const IntRect& made = made_.image.bounds.isEmpty()
                              ? made_.item.bounds
                              : made_.item.bounds.united(made_.image.bounds);
    at_ = moved(made, dx, dy);
    cairo_matrix_t place;
    cairo_matrix_init_translate(&place, -at_.x, -at_.y);
    cairo_pattern_set_matrix(source_, &place);
}

bool ItemRaster::make(const Placed& p) {
    valid_ = false;
    const RenderItem* image = p.image.bounds.isEmpty() ? nullptr : &p.image;
    // Already a plain copy: a picture would cost memory and save nothing.
    if (plainCopy(p.item) && (!image || plainCopy(*image))) {
        reset();
        return false;
    }
    IntRect at = image ? p.item.bounds.united(image->bounds) : p.item.bounds;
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
    paintWithin(pc, p.item, image, at);
    cairo_destroy(pc);
    cairo_surface_set_device_offset(picture_, 0, 0);
    cairo_surface_flush(picture_);
    if (!source_) source_ = cairo_pattern_create_for_surface(picture_);
    made_ = p;
    valid_ = true;
    return true;
}

}  // namespace kit::render
