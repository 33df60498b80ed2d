/*
 * Whole-pixel rectangles with exclusive right and bottom edges, in which any rectangle of zero or
 * negative width or height counts as empty for area, overlap, containment and union.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace kit {

// A rectangle of whole pixels: columns x .. x + width - 1, rows y .. y + height - 1.
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Multiplied in 64 bits: 65536 by 65536 would overflow int.
    int64_t area() const { return isEmpty() ? 0 : int64_t(width) * height; }
    bool intersects(const IntRect& o) const {
        // Edges are exclusive, so {0,0,2,2} and {2,0,2,2} do not intersect, since 2 < 2 fails.
        return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() &&
               o.y < bottom();
    }
    bool contains(const IntRect& o) const {
        return !o.isEmpty() && o.x >= x && o.y >= y && o.right() <= right() &&
               o.bottom() <= bottom();
    }
    IntRect intersected(const IntRect& o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // No overlap gives the all-zero rectangle.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    // The bounding box, which may take in pixels that neither rectangle holds.
    IntRect united(const IntRect& o) const {
        if (o.isEmpty()) return *this;
        if (isEmpty()) return o;
        int l = std::min(x, o.x), t = std::min(y, o.y);
        int r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    // Compares all four fields, so empty rectangles at different positions are unequal.
    bool operator==(const IntRect&) const = default;
};

}  // namespace kit
