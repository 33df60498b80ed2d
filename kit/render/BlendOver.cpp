/*
 * Blends premultiplied source rows over destination rows with source-over. blendOver uses 256-bit
 * vectors, eight pixels per step, and finishes each row's remainder with the scalar overRow. Where
 * the processor lacks AVX2 (checked once and cached), it returns false without touching the
 * destination. blendOverScalar runs overRow on every row.
 */
#include "kit/render/BlendOver.h"

#include "kit/display/PixelMath.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WAVELORN_BLEND_AVX2 1
#endif

namespace kit::render {
namespace {

// pixel::over, saturated per channel as pixman's is (which tells only for pixels whose colour
// exceeds their alpha).
inline uint32_t overPixel(uint32_t s, uint32_t d) {
    // keep is the share of each destination channel that shows through: a source alpha of 0x40
    // leaves 191 of 255.
    const uint32_t keep = 255 - pixel::alphaOf(s);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = ((s >> shift) & 0xFF) + pixel::mul255((d >> shift) & 0xFF, keep);
        // A source colour above its alpha can push the sum past 255, so each channel is capped.
        out |= (c > 255 ? 255 : c) << shift;
    }
    return out;
}

inline void overRow(const uint32_t* s, uint32_t* d, int n) {
    for (int x = 0; x < n; ++x) {
        const uint32_t p = s[x];
        if (p == 0) continue;
        // Clear pixels leave the destination as is; opaque ones replace it outright, skipping the
        // arithmetic.
        d[x] = p >> 24 == 0xFF ? p : overPixel(p, d[x]);
    }
}

#ifdef WAVELORN_BLEND_AVX2
__attribute__((target("avx2"))) void overRowsAvx2(const uint32_t* from, ptrdiff_t fromStride,
                                                  uint32_t* into, ptrdiff_t intoStride, int width,
                                                  int height) {
    // Each pixel's alpha byte spread over its four bytes.
    const __m256i alphas = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                            3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i ones = _mm256_set1_epi32(-1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i spread = _mm256_set1_epi16(0x101);
    for (int y = 0; y < height; ++y) {
        const uint32_t* s = from + y * fromStride;
        uint32_t* d = into + y * intoStride;
        // Prefetch only while row y + 2 exists, so no read lands past the last row.
        if (y + 2 < height) {
            // Rows are short and lie far apart: ask for the row after next ahead of time.
            const char* ahead = reinterpret_cast<const char*>(s + 2 * fromStride);
            for (int b = 0; b < width * 4; b += 64) _mm_prefetch(ahead + b, _MM_HINT_T0);
        }
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            // Clear pixels leave the destination as it is; long clear runs are common.
            if (_mm256_testz_si256(src, src)) continue;
            const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
            // XOR with all ones turns each spread alpha byte into 255 - alpha.
            const __m256i keep = _mm256_xor_si256(_mm256_shuffle_epi8(src, alphas), ones);
            // Widening bytes to 16-bit lanes lets destination * keep, at most 65025, fit without
            // overflow.
            __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero),
                                            _mm256_unpacklo_epi8(keep, zero));
            __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero),
                                            _mm256_unpackhi_epi8(keep, zero));
            // (x + 128) * 257 >> 16 equals round(x / 255) for these products: 200 * 191 = 38200
            // gives 150.
            lo = _mm256_mulhi_epu16(_mm256_adds_epu16(lo, half), spread);
            hi = _mm256_mulhi_epu16(_mm256_adds_epu16(hi, half), spread);
            // Packing narrows back to bytes; the saturating add matches overPixel's cap.
            const __m256i out = _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), src);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
        }
        // The last width % 8 pixels of each row go one at a time.
        overRow(s + x, d + x, width - x);
    }
}

bool hasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace

bool blendOver(const uint32_t* from, ptrdiff_t fromStride, uint32_t* into, ptrdiff_t intoStride,
               int width, int height) {
#ifdef WAVELORN_BLEND_AVX2
    if (!hasAvx2()) return false;
    // Empty sizes blend nothing, yet still report true, so the caller does not fall back.
    if (width > 0 && height > 0) overRowsAvx2(from, fromStride, into, intoStride, width, height);
    return true;
#else
    (void)from, (void)fromStride, (void)into, (void)intoStride, (void)width, (void)height;
    return false;
#endif
}

void blendOverScalar(const uint32_t* from, ptrdiff_t fromStride, uint32_t* into,
                     ptrdiff_t intoStride, int width, int height) {
    for (int y = 0; y < height; ++y) overRow(from + y * fromStride, into + y * intoStride, width);
}

}  // namespace kit::render
