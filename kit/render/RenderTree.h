#pragma once
#include <cstdint>
#include <vector>

#include "kit/display/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/render/IntRect.h"
#include "kit/render/ItemRaster.h"
#include "kit/render/RenderItem.h"

namespace kit {

class DisplayObject;

// What the frame composer drew last: a tree that mirrors the display tree, holding for each
// object the items it paints and the placement they were made with.
//
// An update visits only the objects whose change stamp says that something in or below them
// changed since the last update, plus the subtrees of objects that moved, and remakes only the
// items whose inputs changed; a frame in which nothing changed costs one comparison. Pixels
// changed inside a BitmapData carry no stamp: when the pixels of any bitmap that the tree kept
// an item of changed (BitmapData::latestKeptChange), the update walks the whole tree and checks
// each bitmap's version. New bitmaps, such as an animation's frames cut as they are first
// shown, cost no walk.
//
// The tree can split the painting order at one object, the boundary: everything painted before
// its own items lies beneath it. Updates then also say which changes lie beneath it, and paint
// steps say whether they do, so that a composite of what lies beneath can be kept apart.
class RenderTree {
  public:
    // An object given by the objects from the root down to it (compared, never followed).
    using Path = std::vector<const DisplayObject*>;

    // An object whose own placement (matrix or colour) changed while its parent's did not and
    // while what it paints itself stayed the same: it moved, as a dragged or tweened object
    // does, rather than played a new picture.
    struct Mover {
        Path path;
        std::vector<int> order;  // its index among its siblings at each level, for comparing
    };

    // What an update found.
    struct Changes {
        // The pixels covered before and now by every item that appeared, disappeared, changed
        // in a way that shows, or moved in the stacking order.
        std::vector<IntRect> damage;
        // The part of `damage` that may change what lies beneath the boundary (a superset).
        std::vector<IntRect> beneath;
        // The objects that moved (the first few).
        std::vector<Mover> movers;
        // The boundary left the tree (it stays set until changed).
        bool boundaryLost = false;
        // Children were added, removed or reordered next to the boundary or one of its
        // ancestors: anything beneath it may have changed.
        bool beneathReordered = false;

        void clear();
    };

    // Brings the tree up to date with `root`, placed by its own transform, and adds what
    // changed to `changes` (cleared first). Items are kept only where they touch `clip`; a new
    // clip starts the tree over.
    void update(const DisplayObject& root, const IntRect& clip, Changes& changes);
    // Forgets everything: the next update treats every item as new. The boundary stays.
    void reset();

    // Sets the boundary (empty: none), from the next update and paint steps on.
    void setBoundary(Path path) { boundary_ = std::move(path); }
    const Path& boundary() const { return boundary_; }

    // One step of painting: an item, or a drop shadow together with its picture (`image`),
    // with the picture kept of it.
    struct PaintStep {
        const RenderItem* item;
        const RenderItem* image;
        render::ItemRaster* raster;  // null for items that keep none
    };
    // Fills `out` with the steps that touch `area`, in painting order, and returns how many of
    // them (the first ones) lie beneath the boundary; none without a boundary (or when its
    // path is no longer in the tree, which drops it). Only a drop shadow and its picture that
    // are sibling bitmaps, or the only children of sibling holders (see isDropShadow and
    // soleBitmap), are painted together, so that how an item is painted never depends on items
    // elsewhere in the tree.
    size_t stepsIn(const IntRect& area, std::vector<PaintStep>& out);
    // The same, split at the object `split` instead of at the boundary (none lie beneath it
    // when its path is not in the tree); the boundary stays as it is.
    size_t stepsIn(const IntRect& area, const Path& split, std::vector<PaintStep>& out);

    // Where a node lies from the boundary.
    enum class Side : uint8_t {
        Beneath,   // painted wholly before the boundary
        Ancestor,  // an ancestor of the boundary: its own items beneath, its children split
        Inside,    // the boundary or one of its descendants
        Above,     // painted wholly after the boundary
    };

  private:
    struct Node {
        const DisplayObject* object = nullptr;  // compared, never followed once it may be gone
        bool shown = false;
        Matrix matrix;         // object space to target pixels, when shown
        ColorTransform color;  // everything inherited folded in, when shown
        RenderItem graphics;   // own items: empty bounds when there is none
        RenderItem bitmap;
        std::vector<Node> children;  // one per child of the object while it is shown
        IntRect bounds;              // every item of the subtree
        // Set when this node's bitmap is the drop shadow of the next sibling's and the two are
        // painted together; the pixels the pair covers. Either may also be a holder whose one
        // child is that bitmap (see soleBitmap).
        const DisplayObject* pairedWith = nullptr;
        IntRect pairBounds;
        render::ItemRaster raster;  // of the bitmap item, or of the pair it shadows
    };
    // A node that paints one bitmap and nothing else.
    static bool isLoneBitmap(const Node& node);
    // The node of the one bitmap a node paints: a lone bitmap itself, or one held alone by the
    // node, which paints nothing else, or so down a chain of such holders (a picture placed
    // within sprites of its own); null otherwise.
    static Node* soleBitmap(Node& node);
    class Updater;
    struct Collector;
    // Fills `out` as stepsIn does, split at `split`; `found` tells whether its path was found.
    size_t collectSteps(const IntRect& area, const Path& split, std::vector<PaintStep>& out,
                        bool& found);

    Node root_;
    IntRect clip_;
    Path boundary_;
    uint64_t seenStamp_ = 0;   // the latest change stamp at the last update
    uint64_t seenPixels_ = 0;  // the latest bitmap version at the last update
};

}  // namespace kit
