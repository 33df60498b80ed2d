#include "kit/render/DamageTracker.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace kit {
namespace {

constexpr size_t kMaxRects = 8;
// Beyond this many raw rectangles, merging pair by pair costs more than it can save.
constexpr size_t kMaxRawRects = 64;

struct ItemKey {
    const DisplayObject* object;
    RenderItem::Kind kind;
    bool operator==(const ItemKey&) const = default;
};

struct ItemKeyHash {
    size_t operator()(const ItemKey& k) const {
        return std::hash<const void*>()(k.object) * 2 + static_cast<size_t>(k.kind);
    }
};

// Positions (in `sequence`) of a longest strictly increasing subsequence.
std::vector<bool> longestIncreasing(const std::vector<int>& sequence) {
    std::vector<int> tails;  // index in `sequence` of the smallest tail of each length
    std::vector<int> before(sequence.size(), -1);
    for (int i = 0; i < static_cast<int>(sequence.size()); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                   [&](int idx, int value) { return sequence[idx] < value; });
        if (it != tails.begin()) before[i] = *(it - 1);
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<bool> kept(sequence.size(), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[i]) kept[i] = true;
    return kept;
}

}  // namespace

std::vector<IntRect> DamageTracker::update(std::vector<RenderItem>& items, const IntRect& frame) {
    std::vector<IntRect> damage;
    bool same = items.size() == previous_.size();
    for (size_t i = 0; same && i < items.size(); ++i) same = items[i].paintsLike(previous_[i]);
    if (!same) {
        std::unordered_map<ItemKey, int, ItemKeyHash> oldIndex;
        oldIndex.reserve(previous_.size());
        for (int i = 0; i < static_cast<int>(previous_.size()); ++i)
            oldIndex.emplace(ItemKey{previous_[i].object, previous_[i].kind}, i);
        std::vector<bool> oldSeen(previous_.size(), false);
        // Items kept unchanged, by new position, with their old positions.
        std::vector<int> keptNew, keptOld;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const RenderItem& item = items[i];
            auto found = oldIndex.find(ItemKey{item.object, item.kind});
            if (found == oldIndex.end()) {
                damage.push_back(item.bounds);
                continue;
            }
            const RenderItem& old = previous_[found->second];
            oldSeen[found->second] = true;
            if (!item.paintsLike(old)) {
                damage.push_back(old.bounds);
                damage.push_back(item.bounds);
                continue;
            }
            keptNew.push_back(i);
            keptOld.push_back(found->second);
        }
        for (size_t i = 0; i < previous_.size(); ++i)
            if (!oldSeen[i]) damage.push_back(previous_[i].bounds);
        // Unchanged items keep their pixels only if their stacking order among themselves
        // holds; the fewest that break it are repainted.
        std::vector<bool> inOrder = longestIncreasing(keptOld);
        for (size_t k = 0; k < keptNew.size(); ++k)
            if (!inOrder[k]) damage.push_back(items[keptNew[k]].bounds);
    }
    previous_.swap(items);
    return merge(std::move(damage), frame);
}

std::vector<IntRect> DamageTracker::merge(std::vector<IntRect> rects, const IntRect& frame) {
    std::vector<IntRect> out;
    for (const IntRect& r : rects)
        if (IntRect c = r.intersected(frame); !c.isEmpty()) out.push_back(c);
    // Two rectangles become their union when they overlap or when it wastes little.
    bool merged = out.size() <= kMaxRawRects;
    while (merged && out.size() > 1) {
        merged = false;
        for (size_t i = 0; i < out.size() && !merged; ++i)
            for (size_t j = i + 1; j < out.size() && !merged; ++j) {
                IntRect u = out[i].united(out[j]);
                if (out[i].intersects(out[j]) ||
                    u.area() * 4 <= (out[i].area() + out[j].area()) * 5) {
                    out[i] = u;
                    out.erase(out.begin() + static_cast<ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    if (out.size() > kMaxRects) {
        IntRect all;
        for (const IntRect& r : out) all = all.united(r);
        out.assign(1, all);
    }
    return out;
}

}  // namespace kit
