#include "kit/render/ItemRaster.h"

#include <cmath>
#include <new>
#include <utility>

#include "kit/display/ImageSurface.h"
#include "kit/render/BlendOver.h"
#include "kit/render/ItemPainter.h"

namespace kit::render {
namespace {

// Pictures smaller than this take turns in one block of memory of the raster's own.
constexpr size_t kOwnMemoryLimit = size_t(1) << 20;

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
      pixels_(std::exchange(o.pixels_, nullptr)),
      memory_(std::move(o.memory_)),
      memoryWords_(std::exchange(o.memoryWords_, 0)),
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
        pixels_ = std::exchange(o.pixels_, nullptr);
        memory_ = std::move(o.memory_);
        memoryWords_ = std::exchange(o.memoryWords_, 0);
        valid_ = std::exchange(o.valid_, false);
        at_ = o.at_;
        item_ = o.item_;
        image_ = o.image_;
        made_ = o.made_;
    }
    return *this;
}

void ItemRaster::reset() {
    dropPicture();
    memory_.reset();
    memoryWords_ = 0;
}

void ItemRaster::dropPicture() {
    if (pixels_) pixman_image_unref(pixels_);
    pixels_ = nullptr;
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
    if (blendDirectly(cr, r)) return;
    cairo_set_source(cr, source_);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
    // The picture's memory may be reused or freed before the caller's context is done with.
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
}

bool ItemRaster::blendDirectly(cairo_t* cr, const IntRect& r) {
    // The composer paints into plain image surfaces with no transform, where the fill above
    // comes down to one source-over composite of the picture; made here, it saves cairo's
    // setting up of a fill, a good part of the cost of a small picture.
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || ox != 0 || oy != 0 ||
        m.xx != 1 || m.yx != 0 || m.xy != 0 || m.yy != 1 || m.x0 != 0 || m.y0 != 0)
        return false;
    // Within the target: the caller's clip lies within it too.
    const IntRect within = r.intersected(
        {0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)});
    if (!(within == r)) return false;
    cairo_surface_flush(target);
    const int fromStride = cairo_image_surface_get_stride(picture_) / 4;
    const int intoStride = cairo_image_surface_get_stride(target) / 4;
    const uint32_t* from =
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture_)) +
        ptrdiff_t(r.y - at_.y) * fromStride + (r.x - at_.x);
    uint32_t* into = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target)) +
                     ptrdiff_t(r.y) * intoStride + r.x;
    if (!blendOver(from, fromStride, into, intoStride, r.width, r.height)) {
        if (!pixels_) {
            pixels_ = pixman_image_create_bits(
                PIXMAN_a8r8g8b8, cairo_image_surface_get_width(picture_),
                cairo_image_surface_get_height(picture_),
                reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(picture_)),
                cairo_image_surface_get_stride(picture_));
            if (!pixels_) return false;
        }
        pixman_image_t* whole = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, cairo_image_surface_get_width(target),
            cairo_image_surface_get_height(target),
            reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target)),
            cairo_image_surface_get_stride(target));
        if (!whole) return false;
        pixman_image_composite32(PIXMAN_OP_OVER, pixels_, nullptr, whole, r.x - at_.x, r.y - at_.y,
                                 0, 0, r.x, r.y, r.width, r.height);
        pixman_image_unref(whole);
    }
    cairo_surface_mark_dirty_rectangle(target, r.x, r.y, r.width, r.height);
    return true;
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
    if (!picture_ || cairo_image_surface_get_width(picture_) != at.width ||
        cairo_image_surface_get_height(picture_) != at.height) {
        // An item scaled anew in every frame (one dragged across a perspective) changes size
        // in every frame: its pictures take turns in one block of memory, which grows only.
        dropPicture();
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, at.width);
        const size_t words = stride > 0 ? size_t(stride / 4) * size_t(at.height) : 0;
        if (words == 0 || words * 4 >= kOwnMemoryLimit) {
            // Large pictures take the memory that image surfaces of their size get.
            memory_.reset();
            memoryWords_ = 0;
            picture_ = createUnclearedImageSurface(at.width, at.height);
        } else {
            if (words > memoryWords_) {
                memory_.reset(new (std::nothrow) uint32_t[words]);
                memoryWords_ = memory_ ? words : 0;
            }
            picture_ = memory_
                           ? cairo_image_surface_create_for_data(
                                 reinterpret_cast<unsigned char*>(memory_.get()),
                                 CAIRO_FORMAT_ARGB32, at.width, at.height, stride)
                           : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, at.width, at.height);
        }
        if (cairo_surface_status(picture_) != CAIRO_STATUS_SUCCESS) {
            reset();
            return false;
        }
    }
    // A device offset of whole pixels puts the item's place at the picture's origin. Every
    // pixel is written, so what the memory held before does not matter.
    cairo_surface_set_device_offset(picture_, -at.x, -at.y);
    cairo_t* pc = cairo_create(picture_);
    paintWithinOverAnything(pc, p.item, image, at);
    cairo_destroy(pc);
    cairo_surface_set_device_offset(picture_, 0, 0);
    cairo_surface_flush(picture_);
    if (!source_) source_ = cairo_pattern_create_for_surface(picture_);
    made_ = p;
    valid_ = true;
    return true;
}

}  // namespace kit::render
