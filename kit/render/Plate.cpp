/*
 * Tracks which 32-pixel tiles of a frame-sized image surface are up to date, using one byte per
 * tile, row by row. A count of valid tiles lets queries on an empty plate return at once. resize
 * drops the surface and its cairo context and clears every tile; surface creates both again on
 * demand. claimStale both reports stale tiles and marks them valid, so the caller must paint what
 * it gets back. markPainted marks only the tiles that an area wholly covers.
 */
#include "kit/render/Plate.h"

#include <algorithm>

#include "kit/display/ImageSurface.h"

namespace kit::render {

Plate::~Plate() {
    resize(0, 0);
}

void Plate::resize(int width, int height) {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Tiles round up: a width of 70 gives three columns, and the edge cuts the last one to 6
    // pixels.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    valid_.assign(size_t(columns_) * size_t(rows_), 0);
    validCount_ = 0;
}

void Plate::invalidateAll() {
    if (validCount_ == 0) return;
    std::fill(valid_.begin(), valid_.end(), 0);
    validCount_ = 0;
}

bool Plate::anyValidIn(const IntRect& area) const {
    if (validCount_ == 0) return false;
    IntRect a = area.intersected({0, 0, width_, height_});
    if (a.isEmpty()) return false;
    // (bottom - 1) / kTile is the last row touched, so an area ending exactly on a tile edge does
    // not reach into the next tile.
    for (int r = a.y / kTile; r <= (a.bottom() - 1) / kTile; ++r)
        for (int c = a.x / kTile; c <= (a.right() - 1) / kTile; ++c)
            if (valid_[size_t(r) * columns_ + c]) return true;
    return false;
}

void Plate::claimStale(const IntRect& area, std::vector<IntRect>& out) {
    IntRect a = area.intersected({0, 0, width_, height_});
    if (a.isEmpty()) return;
    const int c0 = a.x / kTile, c1 = (a.right() - 1) / kTile;
    const int r0 = a.y / kTile, r1 = (a.bottom() - 1) / kTile;
    // Runs of stale tiles in a row; a run that repeats the one in the row above extends it.
    std::vector<IntRect> open;  // runs that reached the previous row
    // A run is merged with an open run from the row above that has the same x and width, so a
    // stale block comes out as one rectangle; open runs not continued in this row are flushed to
    // out.
    for (int r = r0; r <= r1; ++r) {
        std::vector<IntRect> runs;
        for (int c = c0; c <= c1;) {
            if (valid_[size_t(r) * columns_ + c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end <= c1 && !valid_[size_t(r) * columns_ + end]) {
                valid_[size_t(r) * columns_ + end] = 1;
                ++validCount_;
                ++end;
            }
            int x = c * kTile, y = r * kTile;
            runs.push_back(
                {x, y, std::min(end * kTile, width_) - x, std::min(y + kTile, height_) - y});
            c = end;
        }
        std::vector<IntRect> stillOpen;
        for (IntRect& run : runs) {
            auto above = std::find_if(open.begin(), open.end(), [&](const IntRect& o) {
                return o.x == run.x && o.width == run.width && o.bottom() == run.y;
            });
            if (above != open.end()) {
                run = {above->x, above->y, above->width, run.bottom() - above->y};
                open.erase(above);
            }
            stillOpen.push_back(run);
        }
        out.insert(out.end(), open.begin(), open.end());
        open = std::move(stillOpen);
    }
    out.insert(out.end(), open.begin(), open.end());
}

void Plate::markPainted(const IntRect& area) {
    IntRect a = area.intersected({0, 0, width_, height_});
    if (a.isEmpty()) return;
    // Whole tiles only; a tile cut by the plate's edge counts as whole up to that edge.
    const int c0 = (a.x + kTile - 1) / kTile, r0 = (a.y + kTile - 1) / kTile;
    const int c1 = a.right() == width_ ? columns_ : a.right() / kTile;
    const int r1 = a.bottom() == height_ ? rows_ : a.bottom() / kTile;
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            uint8_t& v = valid_[size_t(r) * columns_ + c];
            if (!v) {
                v = 1;
                ++validCount_;
            }
        }
}

cairo_surface_t* Plate::surface() {
    if (!surface_ && width_ > 0 && height_ > 0) {
        cairo_surface_t* s = createImageSurface(width_, height_);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        surface_ = s;
        cr_ = cairo_create(s);
    }
    return surface_;
}

cairo_t* Plate::context() {
    return surface() ? cr_ : nullptr;
}

}  // namespace kit::render
