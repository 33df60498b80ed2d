#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kit/display/ColorTransform.h"

namespace kit::color {

// The transform that applies `inner` first and then `outer`. Offsets of the inner transform
// pass through the outer multipliers, as a pixel would.
inline ColorTransform concat(const ColorTransform& inner, const ColorTransform& outer) {
    return {inner.redMultiplier * outer.redMultiplier,
            inner.greenMultiplier * outer.greenMultiplier,
            inner.blueMultiplier * outer.blueMultiplier,
            inner.alphaMultiplier * outer.alphaMultiplier,
            inner.redOffset * outer.redMultiplier + outer.redOffset,
            inner.greenOffset * outer.greenMultiplier + outer.greenOffset,
            inner.blueOffset * outer.blueMultiplier + outer.blueOffset,
            inner.alphaOffset * outer.alphaMultiplier + outer.alphaOffset};
}

// An object's own colour transform followed by its alpha, which multiplies like one more
// alpha multiplier.
inline ColorTransform withAlpha(ColorTransform ct, double alpha) {
    if (!(alpha > 0)) alpha = 0;  // NaN hides as 0 does
    if (alpha > 1) alpha = 1;
    ct.alphaMultiplier *= alpha;
    ct.alphaOffset *= alpha;
    return ct;
}

// Nothing below a transform like this can show.
inline bool hidesEverything(const ColorTransform& ct) {
    return !(ct.alphaMultiplier > 0) && !(ct.alphaOffset > 0);
}

inline uint8_t clampByte(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(std::lround(v));
}

// How a bitmap under a transform can be drawn.
enum class Mode {
    Plain,       // colours untouched; alpha scaled by alphaMultiplier
    Silhouette,  // colours replaced by one constant colour; alpha scaled by alphaMultiplier
    Tinted,      // anything else: a per-pixel pass
};

inline Mode modeOf(const ColorTransform& ct) {
    bool alphaSimple = ct.alphaOffset == 0 && ct.alphaMultiplier >= 0 && ct.alphaMultiplier <= 1;
    if (!alphaSimple) return Mode::Tinted;
    if (ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1 &&
        ct.redOffset == 0 && ct.greenOffset == 0 && ct.blueOffset == 0)
        return Mode::Plain;
    if (ct.redMultiplier == 0 && ct.greenMultiplier == 0 && ct.blueMultiplier == 0)
        return Mode::Silhouette;
    return Mode::Tinted;
}

// The constant colour of a silhouette, 0xRRGGBB.
inline uint32_t silhouetteColor(const ColorTransform& ct) {
    return uint32_t(clampByte(ct.redOffset)) << 16 | uint32_t(clampByte(ct.greenOffset)) << 8 |
           clampByte(ct.blueOffset);
}

}  // namespace kit::color
