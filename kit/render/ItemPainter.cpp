#include "kit/render/ItemPainter.h"

#include <cmath>
#include <utility>

#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "kit/render/BitmapVariants.h"
#include "kit/render/ColorMath.h"
#include "kit/render/MatrixLimits.h"

namespace kit::render {
namespace {

cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

// A rounded rectangle whose corners are quarter ellipses of the given radii.
void roundRectPath(cairo_t* cr, const Rectangle& r, double rx, double ry) {
    const double kappa = 0.5522847498307936;  // Bezier handle length of a quarter circle
    double l = r.x, t = r.y, rt = r.right(), b = r.bottom();
    double kx = rx * kappa, ky = ry * kappa;
    cairo_move_to(cr, l + rx, t);
    cairo_line_to(cr, rt - rx, t);
    cairo_curve_to(cr, rt - rx + kx, t, rt, t + ry - ky, rt, t + ry);
    cairo_line_to(cr, rt, b - ry);
    cairo_curve_to(cr, rt, b - ry + ky, rt - rx + kx, b, rt - rx, b);
    cairo_line_to(cr, l + rx, b);
    cairo_curve_to(cr, l + rx - kx, b, l, b - ry + ky, l, b - ry);
    cairo_line_to(cr, l, t + ry);
    cairo_curve_to(cr, l, t + ry - ky, l + rx - kx, t, l + rx, t);
    cairo_close_path(cr);
}

bool isFinite(const Rectangle& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

// cairo keeps coordinates in 24.8 fixed point, which wraps around beyond about 8 million
// pixels. A plain rectangle reaching that far is cut down to what can show; its edges there
// are never seen.
Rectangle withinReach(const Rectangle& r, const Matrix& m) {
    constexpr double kReach = 1 << 20;
    Matrix inverse;
    if (m.b != 0 || m.c != 0 || !m.invert(inverse)) return r;
    Rectangle reach = inverse.apply(Rectangle(-kReach, -kReach, 2 * kReach, 2 * kReach));
    return r.intersected(reach);
}

void paintGraphics(cairo_t* cr, const RenderItem& item) {
    const ColorTransform& ct = item.color;
    cairo_matrix_t m = toCairo(item.matrix);
    cairo_set_matrix(cr, &m);
    for (const auto& f : item.graphics->fills()) {
        Rectangle r = f.rect;
        if (!(f.alpha > 0) || r.isEmpty() || !isFinite(r)) continue;
        if (f.kind == Graphics::Fill::Kind::Rect) r = withinReach(r, item.matrix);
        if (r.isEmpty()) continue;
        double a = (f.alpha * 255 * ct.alphaMultiplier + ct.alphaOffset) / 255;
        if (!(a > 0)) continue;
        double red = color::clampByte(((f.color >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset);
        double green =
            color::clampByte(((f.color >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset);
        double blue = color::clampByte((f.color & 0xFF) * ct.blueMultiplier + ct.blueOffset);
        cairo_set_source_rgba(cr, red / 255, green / 255, blue / 255, std::min(a, 1.0));
        // The ellipse sizes are corner diameters.
        double rx = std::min(f.ellipseWidth / 2, r.width / 2);
        double ry = std::min(f.ellipseHeight / 2, r.height / 2);
        if (f.kind == Graphics::Fill::Kind::RoundRect && rx > 0 && ry > 0 && std::isfinite(rx) &&
            std::isfinite(ry))
            roundRectPath(cr, r, rx, ry);
        else
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_fill(cr);
    }
    cairo_identity_matrix(cr);
}

// A transform that flips x only, which a mirrored copy undoes.
bool isMirror(const Matrix& m) {
    return m.a < 0 && m.b == 0 && m.c == 0;
}

// Paints `surface`, whose pixel (0, 0) sits at the origin of `m`, at a constant alpha.
void paintSurface(cairo_t* cr, cairo_surface_t* surface, const Matrix& m, double alpha,
                  bool smoothing) {
    if (!surface || !(alpha > 0)) return;
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);  // let go of the surface
    cairo_identity_matrix(cr);
}

// The matrix for drawing a `width` pixels wide picture that `m` mirrors as its mirrored copy,
// with a positive scale: x' = a x + tx equals (-a) x_m + (tx + a w) where x_m = w - x.
Matrix unmirrored(Matrix m, int width) {
    m.tx += m.a * width;
    m.a = -m.a;
    return m;
}

// What painting a bitmap item comes down to: one surface placed at a matrix, painted at a
// constant alpha (null surface: nothing to paint).
struct SurfacePaint {
    cairo_surface_t* surface = nullptr;
    Matrix matrix;
    double alpha = 1;
};

SurfacePaint bitmapPaint(const RenderItem& item) {
    BitmapVariants& variants = BitmapVariants::of(*item.bitmap);
    const ColorTransform& ct = item.color;
    bool mirrored = isMirror(item.matrix);
    SurfacePaint p;
    p.matrix = mirrored ? unmirrored(item.matrix, item.bitmap->width()) : item.matrix;
    switch (color::modeOf(ct)) {
        case color::Mode::Plain:
            p.alpha = ct.alphaMultiplier;
            p.surface = variants.plain(mirrored);
            break;
        case color::Mode::Silhouette:
            p.surface =
                variants.silhouette(color::silhouetteColor(ct), ct.alphaMultiplier, mirrored);
            break;
        case color::Mode::Tinted: {
            // A plain alpha multiplier is left to the paint, so a fade does not rebuild pixels.
            ColorTransform key = ct;
            if (ct.alphaOffset == 0 && ct.alphaMultiplier >= 0 && ct.alphaMultiplier <= 1) {
                p.alpha = ct.alphaMultiplier;
                key.alphaMultiplier = 1;
            }
            p.surface = variants.tinted(key, mirrored);
            break;
        }
    }
    return p;
}

// A bitmap drawn right after its own silhouette, shifted by whole pixels of the bitmap and
// otherwise placed alike (a drop shadow): the two can be painted as one picture. The image must
// be fully opaque in its alpha multiplier, or its shadow would show through it differently.
bool isShadowPair(const RenderItem& shadow, const RenderItem& image, int& dx, int& dy) {
    if (shadow.kind != RenderItem::Kind::Bitmap || image.kind != RenderItem::Kind::Bitmap ||
        shadow.bitmap != image.bitmap || shadow.bitmapVersion != image.bitmapVersion ||
        shadow.smoothing != image.smoothing || !shadow.bitmap || !shadow.bitmap->hasPixels())
        return false;
    const Matrix &s = shadow.matrix, &i = image.matrix;
    if (s.a != i.a || s.b != 0 || s.c != 0 || s.d != i.d || i.b != 0 || i.c != 0) return false;
    if (color::modeOf(shadow.color) != color::Mode::Silhouette ||
        color::modeOf(image.color) != color::Mode::Plain || image.color.alphaMultiplier != 1)
        return false;
    double fx = (s.tx - i.tx) / i.a, fy = (s.ty - i.ty) / i.d;
    constexpr double kMaxShift = 32;
    if (!(std::fabs(fx) <= kMaxShift && std::fabs(fy) <= kMaxShift)) return false;
    dx = static_cast<int>(std::lround(fx));
    dy = static_cast<int>(std::lround(fy));
    return std::fabs(fx - dx) < 1e-9 && std::fabs(fy - dy) < 1e-9;
}

// The one surface that paints a bitmap and its drop shadow together; null when it cannot be
// made.
SurfacePaint shadowPairPaint(const RenderItem& shadow, const RenderItem& image, int dx, int dy) {
    BitmapVariants& variants = BitmapVariants::of(*image.bitmap);
    bool mirrored = isMirror(image.matrix);
    SurfacePaint p;
    p.surface = variants.withShadow(dx, dy, color::silhouetteColor(shadow.color),
                                    shadow.color.alphaMultiplier, mirrored);
    if (!p.surface) return p;
    Matrix m = image.matrix;
    m.tx += m.a * std::min(dx, 0);
    m.ty += m.d * std::min(dy, 0);
    if (mirrored) m = unmirrored(m, cairo_image_surface_get_width(p.surface));
    p.matrix = m;
    return p;
}

// Paints a picture piece from `surface`: its own, or a view of the same memory.
void paintPiece(cairo_t* cr, const ItemPieces::Piece& piece, cairo_surface_t* surface) {
    if (piece.graphics)
        paintGraphics(cr, *piece.graphics);
    else
        paintSurface(cr, surface, piece.matrix, piece.alpha, piece.smoothing);
}

// Paints the pieces clipped to `bounds`.
void paintPiecesWithin(cairo_t* cr, const ItemPieces& pieces, const IntRect& bounds) {
    if (bounds.isEmpty()) return;
    cairo_save(cr);
    cairo_rectangle(cr, bounds.x, bounds.y, bounds.width, bounds.height);
    cairo_clip(cr);
    for (const auto& piece : pieces) paintPiece(cr, piece, piece.surface);
    cairo_restore(cr);
}

bool isWhole(double v) {
    return v == std::floor(v);
}
int toInt(double v) {
    return static_cast<int>(v > -1e9 ? (v < 1e9 ? v : 1e9) : -1e9);
}

}  // namespace

bool paintsAsShadowPair(const RenderItem& shadow, const RenderItem& image) {
    int dx = 0, dy = 0;
    return isShadowPair(shadow, image, dx, dy) && isDrawable(shadow.matrix) &&
           isDrawable(image.matrix);
}

bool isDropShadow(const RenderItem& shadow, const RenderItem& image) {
    return shadow.kind == RenderItem::Kind::Bitmap && image.kind == RenderItem::Kind::Bitmap &&
           shadow.bitmap && shadow.bitmap == image.bitmap &&
           shadow.bitmapVersion == image.bitmapVersion &&
           color::modeOf(shadow.color) == color::Mode::Silhouette &&
           shadow.bounds.intersects(image.bounds);
}

ItemPieces::ItemPieces(ItemPieces&& other) noexcept : count_(other.count_) {
    for (int i = 0; i < count_; ++i) pieces_[i] = other.pieces_[i];
    other.count_ = 0;
}

ItemPieces::~ItemPieces() {
    for (const auto& piece : *this) cairo_surface_destroy(piece.surface);
}

void ItemPieces::addGraphics(const RenderItem& item) {
    pieces_[count_++].graphics = &item;
}

void ItemPieces::addPicture(cairo_surface_t* surface, const Matrix& matrix, double alpha,
                            bool smoothing) {
    // As paintSurface: nothing to paint.
    if (!surface || !(alpha > 0)) return;
    // A later piece's picture may drop this one from its bitmap's cache: the pieces hold it.
    pieces_[count_++] = {nullptr, cairo_surface_reference(surface), matrix, alpha, smoothing};
}

namespace {

void addItemPieces(const RenderItem& item, ItemPieces& pieces) {
    if (!isDrawable(item.matrix)) return;
    if (item.kind == RenderItem::Kind::Graphics) {
        if (item.graphics) pieces.addGraphics(item);
    } else if (item.bitmap && item.bitmap->hasPixels()) {
        const SurfacePaint p = bitmapPaint(item);
        pieces.addPicture(p.surface, p.matrix, p.alpha, item.smoothing);
    }
}

}  // namespace

ItemPieces piecesOf(const RenderItem& item, const RenderItem* image) {
    ItemPieces pieces;
    int dx = 0, dy = 0;
    if (image && isShadowPair(item, *image, dx, dy) && isDrawable(item.matrix) &&
        isDrawable(image->matrix)) {
        const SurfacePaint pair = shadowPairPaint(item, *image, dx, dy);
        if (pair.surface) {
            pieces.addPicture(pair.surface, pair.matrix, 1, image->smoothing);
            return pieces;
        }
    }
    addItemPieces(item, pieces);
    if (image) addItemPieces(*image, pieces);
    return pieces;
}

void paintWithin(cairo_t* cr, const RenderItem& item, const RenderItem* image,
                 const IntRect& area) {
    // Bitmaps are clipped to their non-transparent part: the rest would only cost time.
    const IntRect bounds =
        (image ? item.bounds.united(image->bounds) : item.bounds).intersected(area);
    if (bounds.isEmpty()) return;
    paintPiecesWithin(cr, piecesOf(item, image), bounds);
}

void paintWithinOverAnything(cairo_t* cr, const RenderItem& item, const RenderItem* image,
                             const IntRect& area) {
    // One picture painted at full alpha: painted as the source, it writes every pixel of the
    // area (transparent where it shows nothing), exactly what painting it over transparent
    // pixels gives, without clearing them first and without reading them.
    const ItemPieces pieces = piecesOf(item, image);
    const ItemPieces::Piece* one =
        pieces.size() == 1 && !pieces.begin()->graphics ? pieces.begin() : nullptr;
    // Painted as the source, a picture painted past the item's bounds would show there, and a
    // turned one rounds apart by more than a level. (A scaled one sampled between its pixels
    // may round a level apart from one painted over transparent pixels: that is allowed, see
    // the header; painted alike each time, it never shows.)
    const IntRect bounds = image ? item.bounds.united(image->bounds) : item.bounds;
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    if (one && one->alpha >= 1 && one->matrix.b == 0 && one->matrix.c == 0 &&
        bounds.contains(area)) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        paintSurface(cr, one->surface, one->matrix, 1, one->smoothing);
    } else {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        paintPiecesWithin(cr, pieces, bounds.intersected(area));
    }
    cairo_restore(cr);
}

void paintItems(cairo_t* cr, const std::vector<RenderItem>& items) {
    PaintPlan plan;
    plan.add(items);
    plan.paint(cr);
}

// Each step is what paintWithin does for the item (and the image above it), clipped to their
// bounds. Vector content is painted from copies of its items, which the plan keeps.
void PaintPlan::add(const std::vector<RenderItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const RenderItem& item = items[i];
        const RenderItem* image =
            i + 1 < items.size() && paintsAsShadowPair(item, items[i + 1]) ? &items[++i] : nullptr;
        const IntRect clip = image ? item.bounds.united(image->bounds) : item.bounds;
        if (clip.isEmpty()) continue;
        for (const RenderItem* shown : {&item, image})
            if (shown && shown->kind == RenderItem::Kind::Bitmap) bitmaps_.push_back(shown->bitmap);
        ItemPieces pieces = piecesOf(item, image);
        for (auto& piece : pieces) {
            if (!piece.graphics) {
                cairo_surface_flush(piece.surface);  // its memory is read directly
                continue;
            }
            graphicsItems_.push_back(*piece.graphics);
            piece.graphics = &graphicsItems_.back();
        }
        steps_.push_back({clip, std::move(pieces)});
    }
}

bool PaintPlan::paintsFrom(const BitmapData& bitmap) const {
    for (const BitmapData* b : bitmaps_)
        if (b == &bitmap) return true;
    return false;
}

bool PaintPlan::paint(cairo_t* cr, Pictures pictures) const {
    bool all = true;
    for (const Step& step : steps_) {
        if (pictures == Pictures::Shared) {
            paintPiecesWithin(cr, step.pieces, step.clip);
            continue;
        }
        cairo_save(cr);
        cairo_rectangle(cr, step.clip.x, step.clip.y, step.clip.width, step.clip.height);
        cairo_clip(cr);
        for (const auto& piece : step.pieces) {
            if (piece.graphics) {
                paintPiece(cr, piece, nullptr);
                continue;
            }
            // A surface of cairo's may be painted from one thread at a time (its pixman image
            // counts its references without atomics), so each paint reads the memory through a
            // view of its own.
            cairo_surface_t* view =
                cairo_image_surface_create_for_data(cairo_image_surface_get_data(piece.surface),
                                                    cairo_image_surface_get_format(piece.surface),
                                                    cairo_image_surface_get_width(piece.surface),
                                                    cairo_image_surface_get_height(piece.surface),
                                                    cairo_image_surface_get_stride(piece.surface));
            if (cairo_surface_status(view) == CAIRO_STATUS_SUCCESS)
                paintPiece(cr, piece, view);
            else
                all = false;
            cairo_surface_destroy(view);
        }
        cairo_restore(cr);
    }
    return all;
}

bool plainCopy(const RenderItem& item) {
    const Matrix& m = item.matrix;
    return item.kind == RenderItem::Kind::Bitmap && m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 &&
           isWhole(m.tx) && isWhole(m.ty) && color::modeOf(item.color) == color::Mode::Plain &&
           item.color.alphaMultiplier == 1;
}

void paintItem(cairo_t* cr, const RenderItem& item) {
    for (const auto& piece : piecesOf(item, nullptr)) paintPiece(cr, piece, piece.surface);
}

bool coversOpaquely(const RenderItem& item, const IntRect& area) {
    if (item.kind != RenderItem::Kind::Bitmap || !item.bitmap || !item.bitmap->hasPixels())
        return false;
    const Matrix& m = item.matrix;
    if (m.b != 0 || m.c != 0 || color::modeOf(item.color) != color::Mode::Plain ||
        item.color.alphaMultiplier < 1)
        return false;
    double w = item.bitmap->width(), h = item.bitmap->height();
    IntRect covered;
    if (m.a == 1 && m.d == 1 && isWhole(m.tx) && isWhole(m.ty)) {
        // Copied pixel for pixel.
        covered = {toInt(m.tx), toInt(m.ty), int(w), int(h)};
    } else {
        // Scaled: edge pixels blend with the transparent outside, so only pixels whose centres
        // sample the inside half a pixel in from the edge count.
        Rectangle inner = m.apply(Rectangle(0.5, 0.5, w - 1, h - 1));
        int l = toInt(std::ceil(inner.x)), t = toInt(std::ceil(inner.y));
        int r = toInt(std::floor(inner.right())), b = toInt(std::floor(inner.bottom()));
        covered = {l, t, r - l, b - t};
    }
    if (!covered.contains(area)) return false;
    return BitmapVariants::of(*item.bitmap).opaque();
}

}  // namespace kit::render
