#pragma once
#include <cstdint>

#include "kit/display/BitmapData.h"
#include "kit/display/ColorTransform.h"
#include "kit/render/IntRect.h"

namespace kit::render {

// Pixels derived from a BitmapData that make drawing cheaper, kept with the bitmap and dropped
// whenever its pixels change or are disposed.
//
// cairo (pixman) paints a plain, positively scaled bilinear bitmap several times faster than a
// mirrored one or one masked through a colour, so mirrored bitmaps are drawn from a mirrored
// copy with a positive scale, and a shadow (a colour transform that keeps only alpha) from a
// ready-made silhouette.
class BitmapVariants : public BitmapData::DerivedCache {
  public:
    ~BitmapVariants() override;

    // The variants of `data`, made on first use and kept until its pixels change.
    static BitmapVariants& of(const BitmapData& data);

    // The pixels as they are (mirrored left to right when asked). Fully opaque pixels come as
    // an RGB24 view of the same memory, which cairo copies instead of blending.
    cairo_surface_t* plain(bool mirrored);
    // Every pixel in one colour (0xRRGGBB), its alpha times `alpha`. The alpha is baked in:
    // painting through a constant alpha costs about 40% more per pixel than a plain paint.
    cairo_surface_t* silhouette(uint32_t color, double alpha, bool mirrored);
    // The pixels over their own silhouette (as `silhouette`) shifted by (dx, dy) pixels: an
    // object and its drop shadow painted in one pass instead of two. The result is larger than
    // the bitmap by |dx| by |dy|; its pixel (0, 0) lies at (min(dx, 0), min(dy, 0)) of the bitmap.
    cairo_surface_t* withShadow(int dx, int dy, uint32_t color, double alpha, bool mirrored);
    // Every pixel through a colour transform.
    cairo_surface_t* tinted(const ColorTransform& ct, bool mirrored);
    // True when every pixel is fully opaque.
    bool opaque();
    // The smallest rectangle holding every pixel that is not fully transparent, in the
    // bitmap's pixels; empty when all are.
    const IntRect& content();

  private:
    explicit BitmapVariants(cairo_surface_t* source) : source_(source) {}
    struct Pair {
        cairo_surface_t* upright = nullptr;
        cairo_surface_t* mirrored = nullptr;
        void reset();
    };
    cairo_surface_t* pick(Pair& pair, bool mirrored);

    cairo_surface_t* source_;  // owned by the BitmapData, which outlives this cache
    cairo_surface_t* mirroredPlain_ = nullptr;
    cairo_surface_t* opaqueView_ = nullptr;
    Pair silhouette_;
    uint32_t silhouetteColor_ = 0;
    double silhouetteAlpha_ = 1;
    Pair shadowed_;
    int shadowDx_ = 0, shadowDy_ = 0;
    uint32_t shadowColor_ = 0;
    uint8_t shadowAlpha_ = 0;
    Pair tinted_;
    ColorTransform tint_;
    int opaque_ = -1;  // unknown until asked
    IntRect content_;
    bool contentKnown_ = false;
};

}  // namespace kit::render
