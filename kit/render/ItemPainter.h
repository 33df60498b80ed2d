#pragma once
#include <cairo.h>

#include <cstddef>
#include <deque>
#include <vector>

#include "kit/render/RenderItem.h"

namespace kit::render {

// Paints one item into `cr` (source over) within the current clip. The context's matrix is
// left as it was found.
//
// Sampling: cairo samples at pixel centres. A bitmap pixel (i, j) covers the square from (i, j)
// to (i + 1, j + 1) of the bitmap's space, so at an integer translation and scale 1 it lands
// exactly on one target pixel whatever the filter. When scaled, target pixel (x, y) takes the
// source point that its centre (x + 0.5, y + 0.5) maps to: the nearest filter shows the pixel
// that point falls in, the bilinear filter blends the four pixels around it.
void paintItem(cairo_t* cr, const RenderItem& item);

// Paints `item`, clipped to `area`. With `image`, paints that right after it; when the two are
// a bitmap right above its own drop shadow (see paintsAsShadowPair) they are painted together
// in one pass, from a cached picture of the two, which differs from painting them apart only in
// how bilinear smoothing blends their shared edges.
void paintWithin(cairo_t* cr, const RenderItem& item, const RenderItem* image, const IntRect& area);
// As paintWithin into pixels of `area` that may hold anything: they end as if they had been
// cleared to transparent first (pixels outside the item's bounds included), except that where a
// smoothed picture is scaled, not turned, a channel may round one level apart.
void paintWithinOverAnything(cairo_t* cr, const RenderItem& item, const RenderItem* image,
                             const IntRect& area);
// Paints a list of items in order, each drop shadow together with the picture right above it.
void paintItems(cairo_t* cr, const std::vector<RenderItem>& items);

// What painting an item, and the image right after it, comes down to, in painting order: at
// most two pieces, each the vector content of an item or one picture placed at a matrix and
// painted at a constant alpha. A bitmap right above its own drop shadow (see paintsAsShadowPair)
// is one picture of the two. Pieces that would show nothing are left out. The pictures come from
// their bitmaps' caches, and the pieces hold them: a later piece may drop an earlier one's
// picture from the cache.
class ItemPieces {
  public:
    struct Piece {
        const RenderItem* graphics = nullptr;  // vector content; else a picture
        cairo_surface_t* surface = nullptr;    // a reference of the pieces'
        Matrix matrix;
        double alpha = 1;
        bool smoothing = false;
    };

    ItemPieces() = default;
    ItemPieces(ItemPieces&& other) noexcept;
    ItemPieces& operator=(ItemPieces&&) = delete;
    ~ItemPieces();

    void addGraphics(const RenderItem& item);
    void addPicture(cairo_surface_t* surface, const Matrix& matrix, double alpha, bool smoothing);

    int size() const { return count_; }
    Piece* begin() { return pieces_; }
    Piece* end() { return pieces_ + count_; }
    const Piece* begin() const { return pieces_; }
    const Piece* end() const { return pieces_ + count_; }

  private:
    Piece pieces_[2];
    int count_ = 0;
};
ItemPieces piecesOf(const RenderItem& item, const RenderItem* image);

// Lists of items made ready to paint as paintItems paints them: which picture each paints, where
// and how, decided on the thread that makes the plan (a bitmap's derived pictures are made on
// their first use, in its cache). Painting a plan then only reads, so it may paint into several
// contexts at once, on several threads, each through views of its own of the pictures' memory.
// The plan holds its pictures; the bitmaps and graphics it paints must not change while it lives.
class PaintPlan {
  public:
    // Adds items to paint after those added before (a drop shadow pairs only with a picture of
    // the same list).
    void add(const std::vector<RenderItem>& items);
    // Whether any item paints the pixels of `bitmap`.
    bool paintsFrom(const BitmapData& bitmap) const;

    // Shared: the pictures' own surfaces, on one thread at a time. OwnViews: views made for this
    // paint, so that other threads may paint the plan at the same time.
    enum class Pictures { Shared, OwnViews };
    // Paints every item into `cr`, within its clip. False when memory ran out for a view of a
    // picture, which is then left out.
    bool paint(cairo_t* cr, Pictures pictures = Pictures::Shared) const;

  private:
    struct Step {
        IntRect clip;
        ItemPieces pieces;
    };
    std::vector<Step> steps_;
    std::deque<RenderItem> graphicsItems_;  // kept where they are: pieces point at them
    std::vector<const BitmapData*> bitmaps_;
};

// Whether `image`, painted right after `shadow`, is painted together with it.
bool paintsAsShadowPair(const RenderItem& shadow, const RenderItem& image);
// Whether `shadow` is a drop shadow of `image`: the same pixels as a one-colour silhouette,
// overlapping them, however far it is shifted.
bool isDropShadow(const RenderItem& shadow, const RenderItem& image);

// Whether painting the item is a plain copy of its pixels, one for one at whole-pixel offsets.
bool plainCopy(const RenderItem& item);

// Whether the item paints every pixel of `area` fully opaque, so that nothing beneath it shows.
// Conservative: false whenever unsure.
bool coversOpaquely(const RenderItem& item, const IntRect& area);

}  // namespace kit::render
