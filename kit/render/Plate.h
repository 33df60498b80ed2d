#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "kit/render/IntRect.h"

namespace kit::render {

// A frame-sized picture of what lies beneath the object that keeps moving, so that a frame in
// which only that object (and what lies above it) changed copies what lies beneath instead of
// painting it again. It is filled in lazily, in square tiles: only the tiles that a frame
// needed hold anything, and each tile is either wholly up to date or not used.
class Plate {
  public:
    Plate() = default;
    ~Plate();
    Plate(const Plate&) = delete;
    Plate& operator=(const Plate&) = delete;

    // Takes a new size, dropping the pixels (and the memory, until the picture is next asked
    // for).
    void resize(int width, int height);
    // No tile is up to date any more.
    void invalidateAll();
    // Whether some tile touching `area` is up to date.
    bool anyValidIn(const IntRect& area) const;
    // Appends rectangles of whole tiles (within the plate) that touch `area` and are not up to
    // date, and counts them as up to date from now on: the caller paints them right away.
    void claimStale(const IntRect& area, std::vector<IntRect>& out);
    // The tiles wholly inside `area`, which the caller has just painted, are up to date.
    void markPainted(const IntRect& area);

    // The picture, made on first use and kept until the next resize; null when the size is
    // empty or memory ran out.
    cairo_surface_t* surface();
    cairo_t* context();

  private:
    static constexpr int kTile = 32;
    int width_ = 0, height_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<uint8_t> valid_;  // per tile, row by row
    int validCount_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace kit::render
