#pragma once
#include <cstddef>
#include <cstdint>

namespace kit::render {

// Source-over blending of premultiplied 0xAARRGGBB pixels, the same pixels to the bit as pixman's
// OVER (each channel: source + round(destination * (255 - source alpha) / 255), saturated), made
// eight pixels at a time where the processor has 256-bit integer vectors. Strides are in pixels.
//
// False, with nothing blended, where this processor has no such vectors: the caller blends with
// pixman, whose own vector code is the better choice there.
bool blendOver(const uint32_t* from, ptrdiff_t fromStride, uint32_t* into, ptrdiff_t intoStride,
               int width, int height);

// The same blend one pixel at a time, on any processor (for checks and short runs).
void blendOverScalar(const uint32_t* from, ptrdiff_t fromStride, uint32_t* into,
                     ptrdiff_t intoStride, int width, int height);

}  // namespace kit::render
