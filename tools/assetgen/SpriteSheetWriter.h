#pragma once
// Packs animation frames into one sheet image and writes the sheet's XML description: a root
// element whose `path` names the image, one element per behaviour with its frame list as
// "x,y,width,height,offsetX,offsetY" entries joined by ";". Frames that look the same are stored
// once and listed with the same entry text, which the reader turns into one shared frame.

#include "tools/assetgen/Surface.h"

#include <string>
#include <vector>

namespace assetgen {

struct Behaviour {
    std::string name;
    int frameRate = 12;
    std::string loop = "1";                // "0" loops, "-1" bounces, anything else plays once
    std::vector<cairo_surface_t*> frames;  // in play order, all the same size
};

struct PackedSheet {
    SurfacePtr image;
    std::string description;
    int uniqueFrames = 0;
};

PackedSheet packSheet(const std::string& imageFileName, const std::vector<Behaviour>& behaviours);

}  // namespace assetgen
