/*
 * Caches variants derived from one bitmap's pixels: an opaque view, a mirrored copy, a silhouette,
 * a shadowed copy and a colour-transformed copy. `of` attaches the cache to the BitmapData and
 * replaces it when the bitmap's version no longer matches, so every variant belongs to the pixels
 * of one version. Silhouette, withShadow and tinted each keep their upright surface in a Pair,
 * along with the parameters it was made from, and rebuild it when those change; pick derives the
 * mirrored surface lazily from the upright one. opaque() and content() scan the pixels once and
 * remember the answer.
 */
#include "kit/render/BitmapVariants.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "kit/display/ImageSurface.h"
#include "kit/display/PixelMath.h"
#include "kit/render/ColorMath.h"

namespace kit::render {
namespace {

// The stride is in bytes; y is widened so that y × stride cannot overflow an int.
uint32_t* row(cairo_surface_t* s, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       static_cast<ptrdiff_t>(y) *
                                           cairo_image_surface_get_stride(s));
}

// A new surface of the source's size whose pixels are f(source pixel), or mirrored left to
// right when `mirror` is set. Null when memory runs out.
template <class F>
cairo_surface_t* derive(cairo_surface_t* src, bool mirror, F f) {
    // The source is flushed before its raw memory is read, and the output is marked dirty after it
    // is written. When mirroring with w = 4, d[0] comes from s[3].
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    cairo_surface_t* out = createImageSurface(w, h);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_surface_flush(src);
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = row(src, y);
        uint32_t* d = row(out, y);
        if (mirror)
            for (int x = 0; x < w; ++x) d[x] = f(s[w - 1 - x]);
        else
            for (int x = 0; x < w; ++x) d[x] = f(s[x]);
    }
    cairo_surface_mark_dirty(out);
    return out;
}

// Pixels over their black shadow, four at a time, as the general loop in withShadow makes them:
// a black shadow only adds alpha beneath the pixel's own. Every product fits in 16 bits, so
// 16-bit multiplies of 32-bit lanes whose upper halves are zero give them exactly. Returns how
// many pixels it made (a multiple of four; none without SSE2).
int blackShadowRow(const uint32_t* image, const uint32_t* shadow, uint32_t shadowAlpha,
                   uint32_t* out, int width) {
#ifdef __SSE2__
    const __m128i scale = _mm_set1_epi32(static_cast<int>(shadowAlpha));
    const __m128i half = _mm_set1_epi32(128), full = _mm_set1_epi32(255);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    // Rounded c × a / 255: for 255 × 255, t is 65153 and (65153 + 254) >> 8 = 255; for 128 × 255,
    // the result is 128.
    auto mul255 = [&half](__m128i c, __m128i a) {
        const __m128i t = _mm_add_epi32(_mm_mullo_epi16(c, a), half);
        return _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(image + x));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shadow + x));
        // The result alpha is imageAlpha + shade × (255 − imageAlpha) / 255. The image's colour
        // bytes are kept, because a black premultiplied shadow adds no colour. For a transparent
        // pixel over a full shadow at shadowAlpha 128, the alpha is 128 and the colour is 0.
        const __m128i imageAlpha = _mm_srli_epi32(i, 24);
        const __m128i shade = mul255(_mm_srli_epi32(s, 24), scale);
        const __m128i below = mul255(shade, _mm_sub_epi32(full, imageAlpha));
        const __m128i alpha = _mm_slli_epi32(_mm_add_epi32(imageAlpha, below), 24);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_and_si128(i, colour), alpha));
    }
    // The caller's scalar loop finishes the last width % 4 pixels.
    return x;
#else
    (void)image, (void)shadow, (void)shadowAlpha, (void)out, (void)width;
    return 0;
#endif
}

// The silhouette pixel in one colour (0xRRGGBB) at `scale` / 255 of each alpha, by alpha.
class SilhouetteTable {
  public:
    // Built once per silhouette, so each pixel then costs only a lookup by alpha. For colour
    // 0xFF0000, scale 255 and alpha 128, the entry is 0x80800000.
    SilhouetteTable(uint32_t color, uint32_t scale) {
        const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
        for (uint32_t alpha = 0; alpha < 256; ++alpha) {
            const uint32_t a = pixel::mul255(alpha, scale);
            pixels_[alpha] =
                pixel::pack(a, pixel::mul255(r, a), pixel::mul255(g, a), pixel::mul255(b, a));
        }
    }
    uint32_t operator[](uint32_t alpha) const { return pixels_[alpha]; }

  private:
    uint32_t pixels_[256];
};

// The slot is nulled, so resetting twice, or resetting and then destructing, destroys nothing
// twice.
void destroy(cairo_surface_t*& s) {
    if (s) cairo_surface_destroy(s);
    s = nullptr;
}

}  // namespace

void BitmapVariants::Pair::reset() {
    destroy(upright);
    destroy(mirrored);
}

// source_ is not destroyed here; only the surfaces this cache made or wrapped are.
BitmapVariants::~BitmapVariants() {
    destroy(mirroredPlain_);
    destroy(opaqueView_);
    silhouette_.reset();
    shadowed_.reset();
    tinted_.reset();
}

BitmapVariants& BitmapVariants::of(const BitmapData& data) {
    uint64_t version = 0;
    // The cast yields null when the cache stored on the bitmap is of another type, which is then
    // replaced too.
    auto* cache = dynamic_cast<BitmapVariants*>(data.derivedCache(version));
    if (!cache || version != data.version()) {
        cache = new BitmapVariants(data.surface());
        // The new cache is handed over as a unique_ptr, so the bitmap owns it.
        data.setDerivedCache(std::unique_ptr<BitmapData::DerivedCache>(cache));
    }
    return *cache;
}

cairo_surface_t* BitmapVariants::plain(bool mirrored) {
    if (!mirrored) {
        // A bitmap with transparent pixels is returned as it is, with no copy.
        if (!opaque()) return source_;
        if (!opaqueView_) {
            cairo_surface_flush(source_);
            // The view shares the source's memory and stride; RGB24 makes cairo ignore the alpha
            // byte. If it cannot be made, the source itself is used.
            opaqueView_ = cairo_image_surface_create_for_data(
                cairo_image_surface_get_data(source_), CAIRO_FORMAT_RGB24,
                cairo_image_surface_get_width(source_), cairo_image_surface_get_height(source_),
                cairo_image_surface_get_stride(source_));
            if (cairo_surface_status(opaqueView_) != CAIRO_STATUS_SUCCESS) {
                destroy(opaqueView_);
                return source_;
            }
        }
        return opaqueView_;
    }
    // Kept once made. If memory ran out, the slot stays null and the next call tries again.
    if (!mirroredPlain_) mirroredPlain_ = derive(source_, true, [](uint32_t p) { return p; });
    return mirroredPlain_;
}

cairo_surface_t* BitmapVariants::pick(Pair& pair, bool mirrored) {
    cairo_surface_t*& slot = mirrored ? pair.mirrored : pair.upright;
    // With no upright surface, the result is null and nothing is derived.
    if (!slot && mirrored && pair.upright)
        slot = derive(pair.upright, true, [](uint32_t p) { return p; });
    return slot;
}

cairo_surface_t* BitmapVariants::silhouette(uint32_t color, double alpha, bool mirrored) {
    // Colour and alpha are compared exactly; any change drops both the upright and the mirrored
    // surface.
    if (silhouette_.upright && (silhouetteColor_ != color || silhouetteAlpha_ != alpha))
        silhouette_.reset();
    if (!silhouette_.upright) {
        silhouetteColor_ = color;
        silhouetteAlpha_ = alpha;
        const SilhouetteTable shade(color, color::clampByte(alpha * 255));
        silhouette_.upright =
            derive(source_, false, [&shade](uint32_t p) { return shade[pixel::alphaOf(p)]; });
    }
    return pick(silhouette_, mirrored);
}

cairo_surface_t* BitmapVariants::withShadow(int dx, int dy, uint32_t color, double alpha,
                                            bool mirrored) {
    // Compared as a byte, so alphas that clamp to the same byte reuse the cached shadow.
    uint8_t shadowAlpha = color::clampByte(alpha * 255);
    if (shadowed_.upright && (shadowDx_ != dx || shadowDy_ != dy || shadowColor_ != color ||
                              shadowAlpha_ != shadowAlpha))
        shadowed_.reset();
    if (!shadowed_.upright) {
        const int w = cairo_image_surface_get_width(source_);
        const int h = cairo_image_surface_get_height(source_);
        // A 10×10 bitmap with dx -3 and dy 2 gives 13×12, with the shadow at (0, 2) and the pixels
        // at (3, 0).
        const int width = w + std::abs(dx), height = h + std::abs(dy);
        // Every pixel is written below, in one pass.
        cairo_surface_t* out = createUnclearedImageSurface(width, height);
        if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(out);
            return nullptr;
        }
        // The parameters are stored only once the surface exists, so a failed allocation never
        // leaves them set with no surface.
        shadowDx_ = dx;
        shadowDy_ = dy;
        shadowColor_ = color;
        shadowAlpha_ = shadowAlpha;
        cairo_surface_flush(source_);
        cairo_surface_flush(out);
        const int sx = std::max(dx, 0), sy = std::max(dy, 0);    // where the shadow lands
        const int ix = std::max(-dx, 0), iy = std::max(-dy, 0);  // where the pixels land
        // Each row of the result is the row of pixels over the row of shadow, each taken from
        // a line of its own (transparent past the bitmap's edges), in one pass without
        // branches. Over a transparent pixel or under an opaque one, source-over gives the
        // other one exactly, as copying it would.
        const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
        std::vector<uint32_t> shadowLine(width), imageLine(width);
        for (int y = 0; y < height; ++y) {
            // Clearing both lines on each row makes everything outside the copied span
            // transparent.
            std::fill(shadowLine.begin(), shadowLine.end(), 0u);
            std::fill(imageLine.begin(), imageLine.end(), 0u);
            // sx + w never exceeds width (w + |dx|), so the copy stays inside the line.
            if (y >= sy && y - sy < h) std::memcpy(&shadowLine[sx], row(source_, y - sy), w * 4);
            if (y >= iy && y - iy < h) std::memcpy(&imageLine[ix], row(source_, y - iy), w * 4);
            uint32_t* d = row(out, y);
            const uint32_t* shadowPixels = shadowLine.data();
            const uint32_t* imagePixels = imageLine.data();
            int x = 0;
            // Only a black shadow takes the four-at-a-time path; the remaining pixels, or all of
            // them, go through the general loop.
            if (color == 0) x = blackShadowRow(imagePixels, shadowPixels, shadowAlpha, d, width);
            for (; x < width; ++x) {
                // The shadow pixel is the colour premultiplied at the source alpha scaled by
                // shadowAlpha, with the image pixel drawn over it.
                const uint32_t a = pixel::mul255(pixel::alphaOf(shadowPixels[x]), shadowAlpha);
                const uint32_t shade =
                    pixel::pack(a, pixel::mul255(r, a), pixel::mul255(g, a), pixel::mul255(b, a));
                d[x] = pixel::over(imagePixels[x], shade);
            }
        }
        cairo_surface_mark_dirty(out);
        shadowed_.upright = out;
    }
    return pick(shadowed_, mirrored);
}

cairo_surface_t* BitmapVariants::tinted(const ColorTransform& ct, bool mirrored) {
    // Any difference in the colour transform rebuilds the tinted surface.
    if (tinted_.upright && !(tint_ == ct)) tinted_.reset();
    if (!tinted_.upright) {
        tint_ = ct;
        tinted_.upright = derive(source_, false, [&ct](uint32_t p) {
            // The transform works on unpremultiplied channels and premultiplies again afterwards;
            // an alphaMultiplier of 0.5 on an opaque pixel roughly halves its alpha.
            uint32_t u = pixel::unpremultiply(p);
            uint32_t a = color::clampByte(pixel::alphaOf(u) * ct.alphaMultiplier + ct.alphaOffset);
            uint32_t r = color::clampByte(pixel::redOf(u) * ct.redMultiplier + ct.redOffset);
            uint32_t g = color::clampByte(pixel::greenOf(u) * ct.greenMultiplier + ct.greenOffset);
            uint32_t b = color::clampByte(pixel::blueOf(u) * ct.blueMultiplier + ct.blueOffset);
            return pixel::premultiply(pixel::pack(a, r, g, b));
        });
    }
    return pick(tinted_, mirrored);
}

bool BitmapVariants::opaque() {
    // A negative value means not yet scanned; the answer is cached as 1 or 0.
    if (opaque_ < 0) {
        cairo_surface_flush(source_);
        int w = cairo_image_surface_get_width(source_), h = cairo_image_surface_get_height(source_);
        opaque_ = 1;
        // The outer condition stops the scan as soon as one pixel is found that is not fully
        // opaque.
        for (int y = 0; y < h && opaque_; ++y) {
            const uint32_t* s = row(source_, y);
            for (int x = 0; x < w; ++x)
                if (pixel::alphaOf(s[x]) != 255) {
                    opaque_ = 0;
                    break;
                }
        }
    }
    return opaque_ == 1;
}

}  // namespace kit::render

namespace kit::render {

const IntRect& BitmapVariants::content() {
    // The bounds are computed once per cache, and so once per bitmap version.
    if (contentKnown_) return content_;
    contentKnown_ = true;
    cairo_surface_flush(source_);
    int w = cairo_image_surface_get_width(source_), h = cairo_image_surface_get_height(source_);
    // left starts at w and right at -1, so that the first row with content sets both through min
    // and max.
    int left = w, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = row(source_, y);
        int x = 0;
        while (x < w && pixel::alphaOf(s[x]) == 0) ++x;
        // A fully transparent row is skipped. Otherwise the scan from the right always stops at x
        // or earlier, because s[x] has alpha.
        if (x == w) continue;
        int last = w - 1;
        while (pixel::alphaOf(s[last]) == 0) --last;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, last);
    }
    // With no visible pixel, content_ keeps its initial value. Visible pixels only at (2, 3) and
    // (5, 7) give {2, 3, 4, 5}.
    if (top >= 0) content_ = {left, top, right - left + 1, bottom - top + 1};
    return content_;
}

}  // namespace kit::render
