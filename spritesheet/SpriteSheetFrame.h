#pragma once
#include <memory>

#include "kit/display/BitmapData.h"

namespace wavelorn {

// One frame of a sprite sheet: where its pixels lie in the sheet image, and where its top-left
// corner goes in its behaviour's drawing space (the behaviour's origin lands on the sprite's
// own origin).
struct SpriteSheetFrame {
    SpriteSheetFrame(int x, int y, int width, int height, int offsetX, int offsetY)
        : x(x), y(y), width(width), height(height), offsetX(offsetX), offsetY(offsetY) {}

    int x;
    int y;
    int width;
    int height;
    int offsetX;
    int offsetY;
    // The frame's cut pixels, shared with the bitmap cache; null until the frame is first shown.
    std::shared_ptr<kit::BitmapData> bitmapData;
};

}  // namespace wavelorn
