#include "kit/render/RenderTree.h"

#include <algorithm>
#include <utility>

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

void addDamage(std::vector<IntRect>& damage, const IntRect& r) {
    if (!r.isEmpty()) damage.push_back(r);
}

}  // namespace

class RenderTree::Updater {
  public:
    Updater(uint64_t seenStamp, bool checkPixels, const IntRect& clip, std::vector<IntRect>& damage)
        : seenStamp_(seenStamp), checkPixels_(checkPixels), clip_(clip), damage_(damage) {}

    // Brings `node`, which stands for `obj`, up to date. `redo` says that the placement
    // inherited from the parent changed, or that the node is new: everything is remade.
    void visit(Node& node, const DisplayObject& obj, const Matrix& parentMatrix,
               const ColorTransform& parentColor, bool redo) {
        const bool changed = obj.changeStamp() > seenStamp_;
        if (!changed && !redo && !checkPixels_) return;
        node.object = &obj;
        bool moved = false;
        if (changed || redo) {
            Matrix m;
            ColorTransform ct;
            if (!placeChild(obj, parentMatrix, parentColor, m, ct)) {
                hide(node);
                return;
            }
            moved = !node.shown || !(m == node.matrix) || !(ct == node.color);
            node.shown = true;
            node.matrix = m;
            node.color = ct;
        }
        if (!node.shown) return;  // hidden before and its placement did not change

        if (changed || moved)
            refresh(node.graphics, graphicsItem(obj, node.matrix, node.color, clip_));
        if (changed || moved || (checkPixels_ && obj.asBitmap()))
            refresh(node.bitmap, bitmapItem(obj, node.matrix, node.color, clip_));

        if (const DisplayObjectContainer* container = obj.asContainer()) {
            const auto& kids = container->children();
            if (changed || node.children.size() != kids.size()) matchChildren(node, kids);
            for (size_t i = 0; i < kids.size(); ++i)
                visit(node.children[i], *kids[i], node.matrix, node.color,
                      moved || !node.children[i].object);
        } else if (!node.children.empty()) {
            for (Node& child : node.children) damageAll(child);
            node.children.clear();
        }

        pairSiblings(node.children);
        node.bounds = node.graphics.bounds.united(node.bitmap.bounds);
        for (const Node& child : node.children) node.bounds = node.bounds.united(child.bounds);
    }

    void damageAll(const Node& node) {
        addDamage(damage_, node.pairBounds);
        addDamage(damage_, node.graphics.bounds);
        addDamage(damage_, node.bitmap.bounds);
        for (const Node& child : node.children) damageAll(child);
    }

  private:
    // Decides which siblings are painted as a drop shadow and its picture, from the bottom up;
    // a picture is in one pair at most. A pair that forms or breaks, and one whose partner
    // changes, damages what it covered and covers.
    void pairSiblings(std::vector<Node>& nodes) {
        bool taken = false;  // the node is the picture of the pair below it
        for (size_t k = 0; k < nodes.size(); ++k) {
            Node& shadow = nodes[k];
            Node* image = k + 1 < nodes.size() ? &nodes[k + 1] : nullptr;
            bool paired = !taken && image && isLoneBitmap(shadow) && isLoneBitmap(*image) &&
                          render::isDropShadow(shadow.bitmap, image->bitmap);
            taken = paired;
            const DisplayObject* partner = paired ? image->object : nullptr;
            IntRect covered =
                paired ? shadow.bitmap.bounds.united(image->bitmap.bounds) : IntRect();
            if (partner == shadow.pairedWith && covered == shadow.pairBounds) continue;
            addDamage(damage_, shadow.pairBounds);
            addDamage(damage_, covered);
            shadow.pairedWith = partner;
            shadow.pairBounds = covered;
            if (paired) image->raster.reset();  // painted with its shadow from now on
        }
    }

    static bool isLoneBitmap(const Node& node) {
        return !node.bitmap.bounds.isEmpty() && node.graphics.bounds.isEmpty() &&
               node.children.empty();
    }

    void hide(Node& node) {
        damageAll(node);
        const DisplayObject* object = node.object;
        node = Node();
        node.object = object;
    }

    void refresh(RenderItem& kept, const RenderItem& now) {
        if (now.paintsLike(kept)) return;
        addDamage(damage_, kept.bounds);
        addDamage(damage_, now.bounds);
        kept = now;
    }

    // Makes the node's children stand for `kids`, in order: nodes of children that stay are
    // kept, nodes of children that left are dropped, and new children get empty nodes (object
    // null) for the caller to fill in. Children that stay but changed their order relative to
    // the others that stay damage their pixels; the fewest such are picked.
    void matchChildren(Node& node, const std::vector<std::shared_ptr<DisplayObject>>& kids) {
        std::vector<Node>& old = node.children;
        const size_t n = kids.size(), o = old.size();
        size_t head = 0;
        while (head < n && head < o && old[head].object == kids[head].get()) ++head;
        if (head == n && head == o) return;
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
            if (!taken[i]) damageAll(old[i]);
        std::vector<bool> inOrder = longestIncreasing(keptOld);
        for (size_t k = 0; k < keptNew.size(); ++k)
            if (!inOrder[k]) damageAll(next[keptNew[k]]);
        old = std::move(next);
    }

    uint64_t seenStamp_;
    bool checkPixels_;
    const IntRect& clip_;
    std::vector<IntRect>& damage_;
};

void RenderTree::update(const DisplayObject& root, const IntRect& clip,
                        std::vector<IntRect>& damage) {
    const uint64_t stamp = DisplayObject::latestChangeStamp();
    const uint64_t pixels = BitmapData::latestVersion();
    if (!(clip == clip_) || root_.object != &root) {
        Updater(0, false, clip_, damage).damageAll(root_);
        reset();
        clip_ = clip;
    }
    Updater updater(seenStamp_, pixels != seenPixels_, clip_, damage);
    updater.visit(root_, root, Matrix(), ColorTransform(), !root_.object);
    seenStamp_ = stamp;
    seenPixels_ = pixels;
}

void RenderTree::reset() {
    root_ = Node();
    seenStamp_ = 0;
    seenPixels_ = 0;
}

void RenderTree::stepsIn(const IntRect& area, std::vector<PaintStep>& out) {
    collect(root_, area, out);
}

void RenderTree::collect(Node& node, const IntRect& area, std::vector<PaintStep>& out) {
    if (!node.bounds.intersects(area)) return;
    if (node.graphics.bounds.intersects(area)) out.push_back({&node.graphics, nullptr, nullptr});
    if (node.bitmap.bounds.intersects(area)) out.push_back({&node.bitmap, nullptr, &node.raster});
    for (size_t k = 0; k < node.children.size(); ++k) {
        Node& child = node.children[k];
        if (!child.pairedWith) {
            collect(child, area, out);
        } else {
            if (child.pairBounds.intersects(area))
                out.push_back({&child.bitmap, &node.children[k + 1].bitmap, &child.raster});
            ++k;
        }
    }
}

}  // namespace kit
