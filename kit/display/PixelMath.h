#pragma once
#include <cstdint>

namespace kit::pixel {

// Pixels are native-endian 32-bit words 0xAARRGGBB. Stored pixels (cairo ARGB32) carry their
// colour premultiplied by alpha; everything the application reads is unmultiplied.

inline constexpr uint32_t alphaOf(uint32_t p) {
    return p >> 24;
}
inline constexpr uint32_t redOf(uint32_t p) {
    return (p >> 16) & 0xFF;
}
inline constexpr uint32_t greenOf(uint32_t p) {
    return (p >> 8) & 0xFF;
}
inline constexpr uint32_t blueOf(uint32_t p) {
    return p & 0xFF;
}
inline constexpr uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// c * a / 255, rounded to nearest, exact for all 8-bit inputs.
inline constexpr uint32_t mul255(uint32_t c, uint32_t a) {
    uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

inline constexpr uint32_t premultiply(uint32_t argb) {
    uint32_t a = alphaOf(argb);
    if (a == 255) return argb;
    if (a == 0) return 0;
    return pack(a, mul255(redOf(argb), a), mul255(greenOf(argb), a), mul255(blueOf(argb), a));
}

// A fully transparent pixel reads as 0, whatever colour it was stored with.
inline constexpr uint32_t unpremultiply(uint32_t p) {
    uint32_t a = alphaOf(p);
    if (a == 255) return p;
    if (a == 0) return 0;
    auto un = [a](uint32_t c) {
        uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return pack(a, un(redOf(p)), un(greenOf(p)), un(blueOf(p)));
}

// Source over destination, both premultiplied.
inline constexpr uint32_t over(uint32_t sp, uint32_t dp) {
    uint32_t inv = 255 - alphaOf(sp);
    return pack(alphaOf(sp) + mul255(alphaOf(dp), inv), redOf(sp) + mul255(redOf(dp), inv),
                greenOf(sp) + mul255(greenOf(dp), inv), blueOf(sp) + mul255(blueOf(dp), inv));
}

}  // namespace kit::pixel
