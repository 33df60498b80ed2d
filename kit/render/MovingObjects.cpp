/*
 * Keeps a short list of moved objects, each with a score and matched by path. Each frame adds one
 * to an object that moved, up to five, and takes one from an object that did not. An object that
 * reaches zero is dropped. lowest picks, among objects scoring three or more, the one painted
 * first.
 */
#include "kit/render/MovingObjects.h"

#include <algorithm>

namespace kit::render {
namespace {

constexpr int kKeepsMoving = 3;
constexpr int kMostScore = 5;  // how long an object that stops still counts
constexpr size_t kMostFollowed = 8;

// Whether `a` is painted before `b`, by their places when last seen: an ancestor before its
// descendants.
bool paintedBefore(const RenderTree::Mover& a, const RenderTree::Mover& b) {
    return std::lexicographical_compare(a.order.begin(), a.order.end(), b.order.begin(),
                                        b.order.end());
}

}  // namespace

void MovingObjects::frame(const std::vector<RenderTree::Mover>& movers) {
    std::vector<bool> moved(followed_.size(), false);
    for (const RenderTree::Mover& m : movers) {
        auto it = std::find_if(followed_.begin(), followed_.end(),
                               [&](const Followed& f) { return f.mover.path == m.path; });
        if (it != followed_.end()) {
            it->mover.order = m.order;
            it->score = std::min(it->score + 1, kMostScore);
            moved[size_t(it - followed_.begin())] = true;
        } else {
            // A newly seen object starts at one, so two more moving frames bring it to
            // kKeepsMoving.
            followed_.push_back({m, 1});
            moved.push_back(true);
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < followed_.size(); ++i) {
        // An object that did not move loses a point and goes at zero; the others are compacted in
        // place, keeping their order.
        if (!moved[i] && --followed_[i].score <= 0) continue;
        if (kept != i) followed_[kept] = std::move(followed_[i]);
        ++kept;
    }
    followed_.resize(kept);
    if (followed_.size() > kMostFollowed) {
        // Past eight objects, the highest scores stay; stable_sort keeps ties in list order, so
        // earlier-followed objects win them.
        std::stable_sort(followed_.begin(), followed_.end(),
                         [](const Followed& a, const Followed& b) { return a.score > b.score; });
        followed_.resize(kMostFollowed);
    }
}

void MovingObjects::forget(const RenderTree::Path& path) {
    std::erase_if(followed_, [&](const Followed& f) { return f.mover.path == path; });
}

const RenderTree::Mover* MovingObjects::lowest() const {
    const RenderTree::Mover* best = nullptr;
    for (const Followed& f : followed_)
        if (f.score >= kKeepsMoving && (!best || paintedBefore(f.mover, *best))) best = &f.mover;
    return best;
}

}  // namespace kit::render
