#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/geom/Matrix.h"

namespace kit {

class BitmapData;
class DisplayObject;
class Matrix;
class Rectangle;

namespace render {

// What BitmapData::draw does, for the kit to connect when it starts: paints the subtree of
// `source` on top of the target's pixels, placed by `matrix` alone (the source's own
// transform, alpha, colour transform and visibility are left out); with `clipRect`, only within
// it.
void drawIntoBitmap(BitmapData& target, const DisplayObject& source, const Matrix* matrix,
                    const Rectangle* clipRect);

class PaintPlan;

// A picture drawn into a bitmap a band of rows at a time: the rows filled with one colour, then
// layers of display objects drawn over them in order, each as BitmapData::draw draws it. What
// to paint is decided once, when the drawing is made; bands of different rows may then be
// painted at once on different threads, each pixel as a fill and draws clipped to its band would
// make it (see BitmapData::draw).
// While the drawing lives, the layers, the pictures they show and the bitmap must not change
// but through it; when it ends, the bitmap's pixels count as changed.
class BandedDraw {
  public:
    struct Layer {
        const DisplayObject* source = nullptr;
        Matrix matrix;
    };
    // `fill` is 0xAARRGGBB, as BitmapData::fillRect takes it.
    BandedDraw(BitmapData& target, std::uint32_t fill, const std::vector<Layer>& layers);
    ~BandedDraw();
    BandedDraw(const BandedDraw&) = delete;
    BandedDraw& operator=(const BandedDraw&) = delete;

    // Rows top to top + height - 1, cut to the bitmap; no other pixel is touched. False when
    // memory ran out for painting them: they do not hold the picture then.
    bool paintRows(int top, int height) const;
    // Whether bands may be painted on other threads than the one that made the drawing, at
    // once. Not when a layer shows the bitmap itself: then every band is drawn as
    // BitmapData::draw draws it, on the drawing's thread.
    bool paintsOnAnyThread() const { return !readsTarget_; }

  private:
    BitmapData& target_;
    std::uint32_t fill_;
    std::uint32_t fillWord_;  // as the bitmap stores it
    std::vector<Layer> layers_;
    std::unique_ptr<PaintPlan> plan_;
    bool readsTarget_ = false;
};

}  // namespace render
}  // namespace kit
