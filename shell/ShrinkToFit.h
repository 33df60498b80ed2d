#pragma once
#include <memory>

#include "kit/display/BitmapData.h"

namespace wavelorn {

// A picture larger than a box, shrunk into it keeping its proportions, as new pixels of the
// shrunk size; the large pixels are disposed at once, so only the small copy stays in memory.
// A picture that already fits (or has no pixels) is given back as it is. Needs the kit's
// renderer (a stage); without it the picture is given back unchanged, with one trace line.
std::shared_ptr<kit::BitmapData> shrinkToFit(std::shared_ptr<kit::BitmapData> picture, int boxWidth,
                                             int boxHeight);

}  // namespace wavelorn
