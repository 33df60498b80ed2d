#pragma once
// Turns a creature's drawing into pixels: animation frames trimmed to a common box, its still
// picture and its catalog icon.

#include "tools/assetgen/Creature.h"
#include "tools/assetgen/Surface.h"

#include <vector>

namespace assetgen {

// Catalog tiles are 75 pixels high and icons must stay within 70.
inline constexpr int kIconMaxWidth = 124;
inline constexpr int kIconMaxHeight = 66;

// Thrown when a drawing reaches the edge of the canvas it is drawn on.
struct CutDrawing {};

// Every frame of the animation, all the same size (the union of what any frame paints).
std::vector<SurfacePtr> renderFrames(const Creature& c);
// Frame 0 alone, trimmed to what it paints.
SurfacePtr renderStill(const Creature& c);
// Frame 0 shrunk to fit a catalog tile, drawn with thicker outlines so they survive shrinking.
SurfacePtr renderIcon(const Creature& c);

}  // namespace assetgen
