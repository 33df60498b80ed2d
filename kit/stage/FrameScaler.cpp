/*
 * Scales the stage frame into the window by nearest neighbour, using lookup tables that setLayout
 * builds once per layout. mapAxis fills two tables per axis: the stage pixel each place pixel
 * shows, and the first place pixel that shows each stage pixel or a later one. windowPixelsOf
 * reads the second table to turn a changed stage rectangle into window pixels. scale reads the
 * first table to fill those pixels. An empty layout clears all tables, and every later call then
 * does nothing.
 */
#include "kit/stage/FrameScaler.h"

#include <cstring>

namespace kit {
namespace {

// Which of `from` source pixels each of `to` pixels shows, and for each source pixel (and one
// past the last) the first of `to` that shows it or a later one.
void mapAxis(int from, int to, std::vector<int>& source, std::vector<int>& first) {
    source.resize(size_t(to));
    for (int j = 0; j < to; ++j)
        source[size_t(j)] = int((int64_t(2 * j + 1) * from) / (int64_t(2) * to));
    first.assign(size_t(from) + 1, to);
    // Walking backwards lets the smallest j win for each source pixel; in the example first
    // becomes [0,1,3,4,6].
    for (int j = to; j-- > 0;) first[size_t(source[size_t(j)])] = j;
    // Stage pixels no window pixel shows (when scaling down) take the next shown pixel's entry,
    // which keeps first non-decreasing: from 6, to 2 gives source [1,4] and first [0,0,1,1,1,2,2].
    for (int s = from; s-- > 0;)
        if (first[size_t(s)] > first[size_t(s) + 1]) first[size_t(s)] = first[size_t(s) + 1];
}

const uint32_t* rowAt(const uint32_t* base, size_t stride, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(base) +
                                             size_t(y) * stride);
}

uint32_t* rowAt(uint32_t* base, size_t stride, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(base) + size_t(y) * stride);
}

}  // namespace

void FrameScaler::setLayout(int stageWidth, int stageHeight, const IntRect& place) {
    if (stageWidth < 1 || stageHeight < 1 || place.isEmpty()) {
        place_ = {};
        sourceColumn_.clear();
        sourceRow_.clear();
        firstColumn_.clear();
        firstRow_.clear();
        return;
    }
    place_ = place;
    unscaled_ = place.width == stageWidth && place.height == stageHeight;
    mapAxis(stageWidth, place.width, sourceColumn_, firstColumn_);
    mapAxis(stageHeight, place.height, sourceRow_, firstRow_);
}

IntRect FrameScaler::windowPixelsOf(const IntRect& stage) const {
    if (place_.isEmpty()) return {};
    const IntRect s =
        stage.intersected({0, 0, int(firstColumn_.size()) - 1, int(firstRow_.size()) - 1});
    if (s.isEmpty()) return {};
    // s.right() may equal stageWidth, which is why each table has the entry one past the last
    // pixel.
    const int left = firstColumn_[size_t(s.x)], right = firstColumn_[size_t(s.right())];
    const int top = firstRow_[size_t(s.y)], bottom = firstRow_[size_t(s.bottom())];
    // A rectangle made only of unshown stage pixels gives equal ends: columns 2..3 in the 6-to-2
    // example give 1 and 1.
    if (right <= left || bottom <= top) return {};
    return {place_.x + left, place_.y + top, right - left, bottom - top};
}

void FrameScaler::scale(const uint32_t* frame, size_t frameStride, uint32_t* target,
                        size_t targetStride, const IntRect& window) const {
    const IntRect w = window.intersected(place_);
    if (w.isEmpty()) return;
    const int x0 = w.x - place_.x, y0 = w.y - place_.y;
    const size_t bytes = size_t(w.width) * 4;
    int shownRow = -1;  // the stage row the previous window row showed
    for (int y = 0; y < w.height; ++y) {
        const int row = sourceRow_[size_t(y0 + y)];
        uint32_t* out = rowAt(target, targetStride, w.y + y) + w.x;
        // sourceRow_ never decreases, so window rows that repeat a stage row are adjacent. The
        // first row always reads the frame, because shownRow starts at -1.
        if (row == shownRow) {
            // Rows stretched over several window rows: a copy of the one above.
            std::memcpy(out, rowAt(target, targetStride, w.y + y - 1) + w.x, bytes);
            continue;
        }
        shownRow = row;
        const uint32_t* in = rowAt(frame, frameStride, row);
        // At equal sizes sourceColumn_ is the identity, so the row is copied whole.
        if (unscaled_) {
            std::memcpy(out, in + x0, bytes);
            continue;
        }
        const int* column = sourceColumn_.data() + x0;
        for (int x = 0; x < w.width; ++x) out[x] = in[column[x]];
    }
}

}  // namespace kit
