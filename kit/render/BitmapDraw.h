#pragma once

namespace kit {

class BitmapData;
class DisplayObject;
class Matrix;
class Rectangle;

namespace render {

// What BitmapData::draw does, for the kit to connect when it starts: paints the subtree of
// `source` on top of the target's pixels, placed by `matrix` alone (the source's own
// transform, alpha, colour transform and visibility are left out); with `clipRect`, only within
// it.
void drawIntoBitmap(BitmapData& target, const DisplayObject& source, const Matrix* matrix,
                    const Rectangle* clipRect);

}  // namespace render
}  // namespace kit
