#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kit::render {

// Copies `height` rows of `width` 32-bit pixels between two pictures; strides are in bytes.
inline void copyPixelRows(const void* from, std::ptrdiff_t fromStride, void* into,
                          std::ptrdiff_t intoStride, int width, int height) {
    const auto* source = static_cast<const uint8_t*>(from);
    auto* target = static_cast<uint8_t*>(into);
    for (int y = 0; y < height; ++y)
        std::memcpy(target + y * intoStride, source + y * fromStride, std::size_t(width) * 4);
}

}  // namespace kit::render
