#include "kit/render/RenderTree.h"

#include <algorithm>
#include <utility>

#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObjectContainer.h"
#include "kit/render/ItemPainter.h"

namespace kit {
namespace {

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

using Side = RenderTree::Side;

// Items of a node on this side may change what lies beneath the boundary.
bool reachesBeneath(Side side) {
    return side == Side::Beneath || side == Side::Ancestor;
}

// The sides of the children of a node on `side` that stands at `depth` of the tree: the child
// at `continues` carries the boundary's path on (npos: none does), the others lie before or
// after it. A node on any other side passes its own side down.
struct ChildSides {
    Side before, at, after;
    size_t continues = size_t(-1);

    Side of(size_t i) const { return i < continues ? before : i == continues ? at : after; }
};

template <class ObjectOf>
ChildSides childSides(Side side, const RenderTree::Path& boundary, size_t depth, size_t count,
                      ObjectOf objectOf, bool& lost) {
    if (side != Side::Ancestor) return {side, side, side};
    const DisplayObject* next = boundary[depth + 1];
    for (size_t i = 0; i < count; ++i)
        if (objectOf(i) == next)
            return {Side::Beneath, depth + 2 == boundary.size() ? Side::Inside : Side::Ancestor,
                    Side::Above, i};
    // The boundary left: nothing is known to lie above it any more.
    lost = true;
    return {Side::Beneath, Side::Beneath, Side::Beneath};
}

Side rootSide(const RenderTree::Path& boundary, const DisplayObject& root, bool& lost) {
    if (boundary.empty()) return Side::Beneath;
    if (boundary[0] != &root) {
        lost = true;
        return Side::Beneath;
    }
    return boundary.size() == 1 ? Side::Inside : Side::Ancestor;
}

bool sameContent(const RenderItem& a, const RenderItem& b) {
    return a.bitmap == b.bitmap && a.bitmapVersion == b.bitmapVersion && a.graphics == b.graphics &&
           a.graphicsVersion == b.graphicsVersion;
}

constexpr size_t kMaxMovers = 8;

}  // namespace

void RenderTree::Changes::clear() {
    damage.clear();
    beneath.clear();
    movers.clear();
    boundaryLost = false;
    beneathReordered = false;
}

bool RenderTree::isLoneBitmap(const Node& node) {
    return !node.bitmap.bounds.isEmpty() && node.graphics.bounds.isEmpty() && node.children.empty();
}

RenderTree::Node* RenderTree::soleBitmap(Node& node) {
    Node* at = &node;
    while (at->bitmap.bounds.isEmpty() && at->graphics.bounds.isEmpty() && at->children.size() == 1)
        at = &at->children.front();
    return isLoneBitmap(*at) ? at : nullptr;
}

class RenderTree::Updater {
  public:
    Updater(uint64_t seenStamp, bool checkPixels, const IntRect& clip, const Path& boundary,
            Changes& changes)
        : seenStamp_(seenStamp),
          checkPixels_(checkPixels),
          clip_(clip),
          boundary_(boundary),
          changes_(changes) {}

    // Brings `node`, which stands for `obj` (the `index`th child of its parent, `depth` levels
    // below the root, on `side` of the boundary), up to date. `redo` says that the placement
    // inherited from the parent changed, or that the node is new: everything is remade.
    void visit(Node& node, const DisplayObject& obj, int index, size_t depth,
               const Matrix& parentMatrix, const ColorTransform& parentColor, bool redo,
               Side side) {
        const bool changed = obj.changeStamp() > seenStamp_;
        if (!changed && !redo && !checkPixels_) return;
        PathStep step(*this, obj, index);
        node.object = &obj;
        const bool wasShown = node.shown;
        bool moved = false;
        if (changed || redo) {
            Matrix m;
            ColorTransform ct;
            if (!placeChild(obj, parentMatrix, parentColor, m, ct)) {
                hide(node, side);
                return;
            }
            moved = !node.shown || !(m == node.matrix) || !(ct == node.color);
            node.shown = true;
            node.matrix = m;
            node.color = ct;
        }
        if (!node.shown) return;  // hidden before and its placement did not change

        const bool own = reachesBeneath(side);
        bool sameOwnContent = true;
        if (changed || moved) {
            RenderItem now = graphicsItem(obj, node.matrix, node.color, clip_);
            sameOwnContent = sameContent(now, node.graphics);
            refresh(node.graphics, now, own);
        }
        if (changed || moved || (checkPixels_ && obj.asBitmap())) {
            // Whatever it shows now (even nothing, as a clear picture), a later change of its
            // pixels must bring this node up to date.
            if (const Bitmap* b = obj.asBitmap(); b && b->bitmapData()) b->bitmapData()->noteKept();
            RenderItem now = bitmapItem(obj, node.matrix, node.color, clip_);
            sameOwnContent = sameOwnContent && sameContent(now, node.bitmap);
            refresh(node.bitmap, now, own);
        }
        if (moved && wasShown && !redo && sameOwnContent) noteMover();

        if (const DisplayObjectContainer* container = obj.asContainer()) {
            const auto& kids = container->children();
            if (changed || node.children.size() != kids.size()) matchChildren(node, kids, side);
            const ChildSides sides = childSides(
                side, boundary_, depth, kids.size(), [&](size_t i) { return kids[i].get(); },
                changes_.boundaryLost);
            for (size_t i = 0; i < kids.size(); ++i)
                visit(node.children[i], *kids[i], static_cast<int>(i), depth + 1, node.matrix,
                      node.color, moved || !node.children[i].object, sides.of(i));
            pairSiblings(node.children, sides);
        } else if (!node.children.empty()) {
            for (Node& child : node.children) damageAll(child, true);
            node.children.clear();
        }

        node.bounds = node.graphics.bounds.united(node.bitmap.bounds);
        for (const Node& child : node.children) node.bounds = node.bounds.united(child.bounds);
    }

    void damageAll(const Node& node, bool beneath) {
        add(node.pairBounds, beneath);
        add(node.graphics.bounds, beneath);
        add(node.bitmap.bounds, beneath);
        for (const Node& child : node.children) damageAll(child, beneath);
    }

  private:
    // Keeps the objects (and their indices) from the root down to the one being visited.
    struct PathStep {
        PathStep(Updater& u, const DisplayObject& obj, int index) : u_(u) {
            u_.path_.push_back(&obj);
            u_.order_.push_back(index);
        }
        ~PathStep() {
            u_.path_.pop_back();
            u_.order_.pop_back();
        }
        PathStep(const PathStep&) = delete;
        PathStep& operator=(const PathStep&) = delete;
        Updater& u_;
    };

    void add(const IntRect& r, bool beneath) {
        if (r.isEmpty()) return;
        changes_.damage.push_back(r);
        if (beneath) changes_.beneath.push_back(r);
    }

    void noteMover() {
        if (changes_.movers.size() < kMaxMovers) changes_.movers.push_back({path_, order_});
    }

    // Decides which siblings are painted as a drop shadow and its picture, from the bottom up;
    // a picture is in one pair at most. A pair that forms or breaks, and one whose partner
    // changes, damages what it covered and covers.
    void pairSiblings(std::vector<Node>& nodes, const ChildSides& sides) {
        bool taken = false;  // the node is the picture of the pair below it
        for (size_t k = 0; k < nodes.size(); ++k) {
            Node& shadow = nodes[k];
            Node* image = k + 1 < nodes.size() ? &nodes[k + 1] : nullptr;
            Node* shadowBitmap = soleBitmap(shadow);
            Node* imageBitmap = image ? soleBitmap(*image) : nullptr;
            bool paired = !taken && shadowBitmap && imageBitmap &&
                          render::isDropShadow(shadowBitmap->bitmap, imageBitmap->bitmap);
            taken = paired;
            const DisplayObject* partner = paired ? image->object : nullptr;
            IntRect covered =
                paired ? shadowBitmap->bitmap.bounds.united(imageBitmap->bitmap.bounds) : IntRect();
            if (partner == shadow.pairedWith && covered == shadow.pairBounds) continue;
            const bool beneath = reachesBeneath(sides.of(k)) ||
                                 (k + 1 < nodes.size() && reachesBeneath(sides.of(k + 1)));
            add(shadow.pairBounds, beneath);
            add(covered, beneath);
            shadow.pairedWith = partner;
            shadow.pairBounds = covered;
            if (paired) {
                // Painted together from the shadow's picture from now on.
                imageBitmap->raster.reset();
                if (shadowBitmap != &shadow) shadowBitmap->raster.reset();
            }
        }
    }

    void hide(Node& node, Side side) {
        damageAll(node, reachesBeneath(side));
        const DisplayObject* object = node.object;
        node = Node();
        node.object = object;
    }

    void refresh(RenderItem& kept, const RenderItem& now, bool beneath) {
        if (now.paintsLike(kept)) return;
        add(kept.bounds, beneath);
        add(now.bounds, beneath);
        kept = now;
    }

    // Makes the node's children stand for `kids`, in order: nodes of children that stay are
    // kept, nodes of children that left are dropped, and new children get empty nodes (object
    // null) for the caller to fill in. Children that stay but changed their order relative to
    // the others that stay damage their pixels; the fewest such are picked.
    void matchChildren(Node& node, const std::vector<std::shared_ptr<DisplayObject>>& kids,
                       Side side) {
        std::vector<Node>& old = node.children;
        const size_t n = kids.size(), o = old.size();
        size_t head = 0;
        while (head < n && head < o && old[head].object == kids[head].get()) ++head;
        if (head == n && head == o) return;
        // Which children lie beneath the boundary may have changed, beyond what is damaged.
        if (side == Side::Ancestor) changes_.beneathReordered = true;
        const bool beneath = reachesBeneath(side);
        size_t tail = 0;
        while (tail < n - head && tail < o - head &&
               old[o - 1 - tail].object == kids[n - 1 - tail].get())
            ++tail;

        // The old nodes between the unchanged ends, by object.
        std::vector<std::pair<const DisplayObject*, size_t>> byObject;
        for (size_t i = head; i < o - tail; ++i) byObject.emplace_back(old[i].object, i);
        std::sort(byObject.begin(), byObject.end());

        std::vector<Node> next(n);
        std::vector<bool> taken(o, false);
        std::vector<int> keptOld;     // old positions of the middle's kept nodes, in new order
        std::vector<size_t> keptNew;  // and their new positions
        for (size_t i = 0; i < n; ++i) {
            size_t from = o;
            if (i < head) {
                from = i;
            } else if (i >= n - tail) {
                from = o - (n - i);
            } else {
                const DisplayObject* kid = kids[i].get();
                auto it = std::lower_bound(byObject.begin(), byObject.end(),
                                           std::make_pair(kid, size_t(0)));
                if (it != byObject.end() && it->first == kid) {
                    from = it->second;
                    keptOld.push_back(static_cast<int>(from));
                    keptNew.push_back(i);
                }
            }
            if (from == o) continue;  // a new child
            taken[from] = true;
            next[i] = std::move(old[from]);
        }
        for (size_t i = 0; i < o; ++i)
            if (!taken[i]) damageAll(old[i], beneath);
        std::vector<bool> inOrder = longestIncreasing(keptOld);
        for (size_t k = 0; k < keptNew.size(); ++k)
            if (!inOrder[k]) damageAll(next[keptNew[k]], beneath);
        old = std::move(next);
    }

    uint64_t seenStamp_;
    bool checkPixels_;
    const IntRect& clip_;
    const Path& boundary_;
    Changes& changes_;
    Path path_;
    std::vector<int> order_;
};

void RenderTree::update(const DisplayObject& root, const IntRect& clip, Changes& changes) {
    changes.clear();
    const uint64_t stamp = DisplayObject::latestChangeStamp();
    const uint64_t pixels = BitmapData::latestKeptChange();
    if (!(clip == clip_) || root_.object != &root) {
        Updater(0, false, clip_, boundary_, changes).damageAll(root_, true);
        reset();
        clip_ = clip;
    }
    Updater updater(seenStamp_, pixels != seenPixels_, clip_, boundary_, changes);
    const Side side = rootSide(boundary_, root, changes.boundaryLost);
    updater.visit(root_, root, 0, 0, Matrix(), ColorTransform(), !root_.object, side);
    seenStamp_ = stamp;
    seenPixels_ = pixels;
}

void RenderTree::reset() {
    root_ = Node();
    seenStamp_ = 0;
    seenPixels_ = 0;
}

struct RenderTree::Collector {
    const IntRect& area;
    const Path& boundary;
    std::vector<PaintStep>& out;
    size_t beneath = 0;  // leading steps beneath the boundary
    bool lost = false;   // a node of the boundary's path was not found

    void step(const PaintStep& s, bool isBeneath) {
        // Steps beneath the boundary come first; anything after the first one that is not
        // stays above, whatever it claims.
        if (isBeneath && beneath == out.size()) ++beneath;
        out.push_back(s);
    }

    void collect(Node& node, size_t depth, Side side) {
        if (!node.bounds.intersects(area)) return;
        const bool own = reachesBeneath(side);
        if (node.graphics.bounds.intersects(area)) step({&node.graphics, nullptr, nullptr}, own);
        if (node.bitmap.bounds.intersects(area)) step({&node.bitmap, nullptr, &node.raster}, own);
        const ChildSides sides = childSides(
            side, boundary, depth, node.children.size(),
            [&](size_t i) { return node.children[i].object; }, lost);
        for (size_t k = 0; k < node.children.size(); ++k) {
            Node& child = node.children[k];
            if (!child.pairedWith) {
                collect(child, depth + 1, sides.of(k));
            } else {
                if (child.pairBounds.intersects(area))
                    step({&soleBitmap(child)->bitmap, &soleBitmap(node.children[k + 1])->bitmap,
                          &child.raster},
                         sides.of(k) == Side::Beneath && sides.of(k + 1) == Side::Beneath);
                ++k;
            }
        }
    }
};

size_t RenderTree::stepsIn(const IntRect& area, std::vector<PaintStep>& out) {
    bool found = false;
    const size_t beneath = collectSteps(area, boundary_, out, found);
    if (found) return beneath;
    // An update would have said so first; should the path still be broken, nothing is known
    // to lie beneath the boundary, which is dropped.
    boundary_.clear();
    return 0;
}

size_t RenderTree::stepsIn(const IntRect& area, const Path& split, std::vector<PaintStep>& out) {
    bool found = false;  // collectSteps counts none beneath when the path is not found
    return collectSteps(area, split, out, found);
}

size_t RenderTree::collectSteps(const IntRect& area, const Path& split, std::vector<PaintStep>& out,
                                bool& found) {
    out.clear();
    Collector c{area, split, out};
    if (split.empty()) {
        c.collect(root_, 0, Side::Above);
        found = true;
        return 0;
    }
    bool lost = false;
    const Side side =
        root_.object ? rootSide(split, *root_.object, lost) : (lost = true, Side::Above);
    c.collect(root_, 0, lost ? Side::Above : side);
    found = !lost && !c.lost;
    return found ? c.beneath : 0;
}

}  // namespace kit
