/*
 * A plain value with four multipliers and four offsets, defaulting to the transform that changes
 * nothing. Equality compares all eight fields, so isIdentity holds only when every multiplier is
 * exactly 1 and every offset exactly 0, and never when any field is NaN.
 */
#pragma once

namespace kit {

// Per pixel: colour channel * multiplier + offset, clamped; alpha * alphaMultiplier + offset.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rMul, double gMul, double bMul, double aMul, double rOff = 0,
                   double gOff = 0, double bOff = 0, double aOff = 0)
        : redMultiplier(rMul),
          greenMultiplier(gMul),
          blueMultiplier(bMul),
          alphaMultiplier(aMul),
          redOffset(rOff),
          greenOffset(gOff),
          blueOffset(bOff),
          alphaOffset(aOff) {}

    bool isIdentity() const { return *this == ColorTransform(); }
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace kit
