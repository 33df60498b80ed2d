#include "kit/render/DamageRects.h"

#include <cstddef>

namespace kit::render {
namespace {

constexpr size_t kMaxRects = 8;
// Beyond this many raw rectangles, merging pair by pair costs more than it can save.
constexpr size_t kMaxRawRects = 64;

}  // namespace

void mergeDamage(std::vector<IntRect>& rects, const IntRect& frame) {
    size_t kept = 0;
    for (const IntRect& r : rects)
        if (IntRect c = r.intersected(frame); !c.isEmpty()) rects[kept++] = c;
    rects.resize(kept);
    // Two rectangles become their union when they overlap or when it wastes little.
    bool merged = rects.size() <= kMaxRawRects;
    while (merged && rects.size() > 1) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
                IntRect u = rects[i].united(rects[j]);
                if (rects[i].intersects(rects[j]) ||
                    u.area() * 4 <= (rects[i].area() + rects[j].area()) * 5) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    if (rects.size() > kMaxRects) {
        IntRect all;
        for (const IntRect& r : rects) all = all.united(r);
        rects.assign(1, all);
    }
}

}  // namespace kit::render
