#include "tools/assetgen/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {}

SurfacePtr Canvas::take() {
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
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Box unite(Box a, Box b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Box grow(Box b, int margin, int maxW, int maxH) {
    const int x0 = std::max(0, b.x - margin), y0 = std::max(0, b.y - margin);
    const int x1 = std::min(maxW, b.x + b.w + margin), y1 = std::min(maxH, b.y + b.h + margin);
    return {x0, y0, x1 - x0, y1 - y0};
}

SurfacePtr crop(cairo_surface_t* s, Box box) {
    Canvas out(std::max(1, box.w), std::max(1, box.h));
    cairo_set_source_surface(out.cr(), s, -box.x, -box.y);
    cairo_set_operator(out.cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(out.cr());
    return out.take();
}

SurfacePtr fitWithin(cairo_surface_t* s, int maxW, int maxH) {
    const int w = widthOf(s), h = heightOf(s);
    const double k = std::min(1.0, std::min(double(maxW) / w, double(maxH) / h));
    const int ow = std::max(1, int(std::lround(w * k))), oh = std::max(1, int(std::lround(h * k)));
    Canvas out(ow, oh);
    cairo_scale(out.cr(), double(ow) / w, double(oh) / h);
    cairo_set_source_surface(out.cr(), s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(out.cr()), CAIRO_FILTER_BEST);
    cairo_paint(out.cr());
    return out.take();
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = widthOf(a), h = heightOf(a);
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
