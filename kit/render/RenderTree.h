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
// changed inside a BitmapData carry no stamp: when any bitmap's pixels changed anywhere, the
// update walks the whole tree and checks each bitmap's version.
class RenderTree {
  public:
    // Brings the tree up to date with `root`, placed by its own transform, and appends to
    // `damage` what changed: the pixels covered before and now by every item that appeared,
    // disappeared, changed in a way that shows, or moved in the stacking order. Items are kept
    // only where they touch `clip`; a new clip starts the tree over.
    void update(const DisplayObject& root, const IntRect& clip, std::vector<IntRect>& damage);
    // Forgets everything: the next update treats every item as new.
    void reset();
    // One step of painting: an item, or a drop shadow together with its picture (`image`),
    // with the picture kept of it.
    struct PaintStep {
        const RenderItem* item;
        const RenderItem* image;
        render::ItemRaster* raster;  // null for items that keep none
    };
    // Appends the steps that touch `area`, in painting order. Only a drop shadow and its
    // picture that are sibling bitmaps (see isDropShadow) are painted together, so that how an
    // item is painted never depends on items elsewhere in the tree.
    void stepsIn(const IntRect& area, std::vector<PaintStep>& out);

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
        // painted together; the pixels the pair covers.
        const DisplayObject* pairedWith = nullptr;
        IntRect pairBounds;
        render::ItemRaster raster;  // of the bitmap item, or of the pair it shadows
    };
    class Updater;

    static void collect(Node& node, const IntRect& area, std::vector<PaintStep>& out);

    Node root_;
    IntRect clip_;
    uint64_t seenStamp_ = 0;   // the latest change stamp at the last update
    uint64_t seenPixels_ = 0;  // the latest bitmap version at the last update
};

}  // namespace kit
