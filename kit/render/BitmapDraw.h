#pragma once

namespace kit {

class BitmapData;
class DisplayObject;
class Matrix;

namespace render {

// What BitmapData::draw does, for the kit to connect when it starts: paints the subtree of
// `source` on top of the target's pixels, placed by `matrix` alone (the source's own
// transform, alpha, colour transform and visibility are left out).
void drawIntoBitmap(BitmapData& target, const DisplayObject& source, const Matrix* matrix);

}  // namespace render
}  // namespace kit
