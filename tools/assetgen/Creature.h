#pragma once
// One catalog creature or object as the generator sees it: how to draw it at any moment of its
// animation, how big its drawing space is, which way it looks and which files it becomes.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Which way the unmirrored picture looks. The app turns an object by mirroring it, and entries
// that start out "flipped" must look right; all others look left.
enum class Facing { Left, Right };

struct Creature {
    std::string sheet;  // sprite-sheet base name for animated objects ("object_crab")
    std::string image;  // image file name for static objects ("object_anchor.png")
    std::string icon;   // catalog tile image ("icon_crab.png"); empty when not in the catalog
    int width = 100;    // drawing space, in pixels at full size
    int height = 100;
    Facing facing = Facing::Left;
    int frames = 12;
    int fps = 12;
    // Draws the creature looking left at animation time t in [0, 1); t = 0 is the pose at rest.
    std::function<void(cairo_t*, double t)> draw;
    // The share of the catalog tile the icon may fill; a young animal gets a smaller tile picture
    // than its parent.
    double iconShare = 1.0;
};

using Creatures = std::vector<Creature>;

// One list per family, each in its own file.
Creatures reefFish();
Creatures oddFish();
Creatures bigSwimmers();
Creatures shellfish();
Creatures softBodies();
Creatures seabed();
Creatures plants();
Creatures people();
Creatures treasure();

}  // namespace assetgen
