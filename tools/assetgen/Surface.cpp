/*
 * Owns cairo ARGB32 images and works on their pixels directly: it finds painted bounds, does box
 * arithmetic, crops, shrinks by area averaging, checks premultiplication and compares images. Each
 * function that reads raw data flushes the surface first so that pending cairo drawing is in
 * memory. fitWithin writes through the data pointer and marks the surface dirty afterwards. Pixels
 * are read as 32-bit words with alpha in the top byte. Canvas::take is the hand-off point: after
 * it, the Canvas holds neither the context nor the image.
 */
#include "tools/assetgen/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {}

SurfacePtr Canvas::take() {
    // The context is released before the flush and the move, so the returned surface has no
    // drawing context left on it and cr() then gives null.
    cr_.reset();
    cairo_surface_flush(surface_.get());
    return std::move(surface_);
}

int widthOf(cairo_surface_t* s) {
    return cairo_image_surface_get_width(s);
}
int heightOf(cairo_surface_t* s) {
    return cairo_image_surface_get_height(s);
}

Box paintedBounds(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = widthOf(s), h = heightOf(s), stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        // Only the row's outermost painted pixels matter: look in from each end.
        int x = 0;
        while (x < w && (row[x] >> 24) == 0) ++x;
        // A row with no painted pixel is skipped. For any other row the backward scan stops at or
        // before x, so it needs no bounds check.
        if (x == w) continue;
        int last = w - 1;
        while ((row[last] >> 24) == 0) --last;
        minX = std::min(minX, x);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        // Rows are visited top to bottom, so the last painted row seen is the bottom one.
        maxY = y;
    }
    if (maxX < 0) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Box unite(Box a, Box b) {
    // An empty box adds nothing, so uniting with a default Box returns the other box unchanged.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The grown box is clipped to 0..maxW by 0..maxH. For example, {2,3,10,10} grown by 4 within 12x20
// becomes {0,0,12,17}.
Box grow(Box b, int margin, int maxW, int maxH) {
    const int x0 = std::max(0, b.x - margin), y0 = std::max(0, b.y - margin);
    const int x1 = std::min(maxW, b.x + b.w + margin), y1 = std::min(maxH, b.y + b.h + margin);
    return {x0, y0, x1 - x0, y1 - y0};
}

SurfacePtr crop(cairo_surface_t* s, Box box) {
    Canvas out(std::max(1, box.w), std::max(1, box.h));
    cairo_set_source_surface(out.cr(), s, -box.x, -box.y);
    // SOURCE copies pixels, transparency included, instead of blending them. Any part of the box
    // outside s comes out transparent.
    cairo_set_operator(out.cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(out.cr());
    return out.take();
}

namespace {
// How much of each source pixel falls into each of n equal output cells spanning src pixels.
struct Footprint {
    int first = 0;
    std::vector<double> weights;  // for source pixels first, first + 1, ...
};

// For src=5 and n=2 the step is 2.5: cell 0 covers pixels 0..2 with weights 0.4, 0.4, 0.2, and
// cell 1 covers pixels 2..4 with weights 0.2, 0.4, 0.4. Each cell's weights sum to 1.
std::vector<Footprint> footprints(int src, int n) {
    const double step = double(src) / n;
    std::vector<Footprint> cells(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = i * step, b = (i + 1) * step;
        Footprint& f = cells[std::size_t(i)];
        f.first = int(std::floor(a));
        const int last = std::min(src - 1, int(std::ceil(b)) - 1);
        for (int j = f.first; j <= last; ++j) {
            const double cover = std::min(b, j + 1.0) - std::max(a, double(j));
            f.weights.push_back(std::max(0.0, cover) / step);
        }
    }
    return cells;
}
}  // namespace

// Each output pixel is the area-weighted mean of the source pixels it covers. The weights are
// never negative, so a premultiplied colour can never outgrow its alpha (a sharpening filter's
// negative lobes can, and the file writer then turns such pixels into stray bright colours).
SurfacePtr fitWithin(cairo_surface_t* s, int maxW, int maxH) {
    cairo_surface_flush(s);
    const int w = widthOf(s), h = heightOf(s);
    // k is at most 1, so images are never enlarged. A 190x111 image fitted within 95x95 gets k=0.5
    // and becomes 95x56, since 55.5 rounds up.
    const double k = std::min(1.0, std::min(double(maxW) / w, double(maxH) / h));
    const int ow = std::max(1, int(std::lround(w * k))), oh = std::max(1, int(std::lround(h * k)));
    const std::vector<Footprint> across = footprints(w, ow), down = footprints(h, oh);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* src = cairo_image_surface_get_data(s);

    // Rows first, into channel sums; then columns of those.
    std::vector<double> rows(std::size_t(h) * ow * 4, 0.0);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(src + y * stride);
        for (int x = 0; x < ow; ++x) {
            const Footprint& f = across[std::size_t(x)];
            double* acc = &rows[(std::size_t(y) * ow + x) * 4];
            for (std::size_t j = 0; j < f.weights.size(); ++j) {
                const std::uint32_t p = in[std::size_t(f.first) + j];
                for (int c = 0; c < 4; ++c) acc[c] += f.weights[j] * double((p >> (8 * c)) & 0xFF);
            }
        }
    }
    Canvas out(ow, oh);
    cairo_surface_t* o = out.surface();
    cairo_surface_flush(o);
    const int ostride = cairo_image_surface_get_stride(o);
    unsigned char* dst = cairo_image_surface_get_data(o);
    for (int y = 0; y < oh; ++y) {
        const Footprint& f = down[std::size_t(y)];
        auto* row = reinterpret_cast<std::uint32_t*>(dst + y * ostride);
        for (int x = 0; x < ow; ++x) {
            double acc[4] = {0, 0, 0, 0};
            for (std::size_t j = 0; j < f.weights.size(); ++j) {
                const double* in = &rows[((std::size_t(f.first) + j) * ow + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += f.weights[j] * in[c];
            }
            std::uint32_t p = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding 0.5 rounds to nearest, and each channel goes back into the byte it came
                // from.
                p |= std::uint32_t(std::clamp(int(acc[c] + 0.5), 0, 255)) << (8 * c);
            }
            row[x] = p;
        }
    }
    // Needed because the pixels were written directly, not through cairo.
    cairo_surface_mark_dirty(o);
    return out.take();
}

bool validPremultiplied(cairo_surface_t* s) {
    cairo_surface_flush(s);
    // Images in any format other than ARGB32 are reported valid without being checked.
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return true;
    const int w = widthOf(s), h = heightOf(s), stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x], a = p >> 24;
            if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a) return false;
        }
    }
    return true;
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = widthOf(a), h = heightOf(a);
    // Images of different sizes never match. Only w*4 bytes per row are compared, so stride
    // padding is ignored.
    if (w != widthOf(b) || h != heightOf(b)) return false;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    const unsigned char* da = cairo_image_surface_get_data(a);
    const unsigned char* db = cairo_image_surface_get_data(b);
    for (int y = 0; y < h; ++y) {
        if (std::memcmp(da + y * sa, db + y * sb, std::size_t(w) * 4) != 0) return false;
    }
    return true;
}

}  // namespace assetgen
