#pragma once
#include <vector>

#include "kit/render/IntRect.h"

namespace kit::render {

// Turns the raw rectangles of what changed into a few to repaint: keeps only their parts within
// `frame`, merges rectangles that overlap or nearly adjoin, and everything into one when many
// remain. The result never overlaps itself.
void mergeDamage(std::vector<IntRect>& rects, const IntRect& frame);

}  // namespace kit::render
