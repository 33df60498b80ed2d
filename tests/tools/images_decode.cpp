/*
 * Decodes test images from disk and inspects them. JPEGs go through libjpeg-turbo only to prove
 * they decode, while PNGs go through cairo so their pixels are kept. The kept surface is what
 * paintsSomething and straightPixel read. sheetFrames and outerEdges produce the rectangles such
 * checks take, from a sprite-sheet XML description or from one rectangle's border.
 */
#include "images_decode.h"

#include <turbojpeg.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace images_test {
namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::optional<Decoded> decodeJpeg(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    tjhandle handle = tjInitDecompress();
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    bool ok = tjDecompressHeader3(handle, bytes.data(), bytes.size(), &w, &h, &subsampling,
                                  &colorspace) == 0;
    if (ok) {
        // The whole picture is decoded to check the data, then dropped, so the result carries no
        // pixels.
        std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
        ok = tjDecompress2(handle, bytes.data(), bytes.size(), rgb.data(), w, 0, h, TJPF_RGB, 0) ==
             0;
    }
    tjDestroy(handle);
    if (!ok) return std::nullopt;
    return Decoded{w, h, nullptr};
}

std::optional<Decoded> decodePng(const std::filesystem::path& path) {
    std::shared_ptr<cairo_surface_t> s(cairo_image_surface_create_from_png(path.c_str()),
                                       cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return Decoded{cairo_image_surface_get_width(s.get()), cairo_image_surface_get_height(s.get()),
                   s};
}
}  // namespace

std::optional<Decoded> decode(const std::filesystem::path& path) {
    if (!std::filesystem::is_regular_file(path)) return std::nullopt;
    // Only a lowercase .jpg ending takes the JPEG path; anything else, .jpeg included, is tried as
    // PNG.
    return endsWith(path.string(), ".jpg") ? decodeJpeg(path) : decodePng(path);
}

bool paintsSomething(const Decoded& image, int x, int y, int w, int h) {
    // A JPEG result has no pixels, so it always reports nothing painted.
    if (!image.pixels) return false;
    cairo_surface_t* s = image.pixels.get();
    // Formats other than ARGB32 carry no alpha, so any pixel counts as painted.
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return true;  // opaque
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int j = y; j < y + h; ++j) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + j * stride);
        for (int i = x; i < x + w; ++i) {
            // The top byte is alpha in cairo's native-endian 32-bit pixel.
            if ((row[i] >> 24) != 0) return true;
        }
    }
    return false;
}

std::vector<Rect> outerEdges(const Rect& r) {
    if (r.w <= 0 || r.h <= 0) return {};
    std::vector<Rect> edges{{r.x, r.y, r.w, 1}, {r.x, r.y, 1, r.h}};
    // A rectangle one pixel high or wide has its bottom or right edge on its top or left edge, so
    // that edge is not repeated. {0,0,3,1} gives the top row {0,0,3,1}, the left column {0,0,1,1}
    // and the right column {2,0,1,1}.
    if (r.h > 1) edges.push_back({r.x, r.y + r.h - 1, r.w, 1});
    if (r.w > 1) edges.push_back({r.x + r.w - 1, r.y, 1, r.h});
    return edges;
}

std::vector<Rect> sheetFrames(const std::filesystem::path& description) {
    pugi::xml_document doc;
    if (!doc.load_file(description.c_str())) return {};
    std::vector<Rect> frames;
    for (pugi::xml_node b : doc.document_element().children()) {
        // Each child of the root element holds "x,y,w,h" entries separated by ';'. An entry with
        // too few numbers is skipped.
        std::stringstream entries(b.text().get());
        std::string entry;
        while (std::getline(entries, entry, ';')) {
            Rect r;
            char comma = 0;
            std::stringstream fields(entry);
            if (fields >> r.x >> comma >> r.y >> comma >> r.w >> comma >> r.h) frames.push_back(r);
        }
    }
    return frames;
}

Rgba straightPixel(const Decoded& image, int x, int y) {
    cairo_surface_t* s = image.pixels.get();
    const int stride = cairo_image_surface_get_stride(s);
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + y * stride);
    const std::uint32_t p = row[x];
    const int a = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32 ? int(p >> 24) : 255;
    auto channel = [&](int shift) {
        const int c = int((p >> shift) & 0xFF);
        // Undoes premultiplication with rounding: alpha 128 and stored 64 give (16320 + 64) / 128
        // = 128, and min caps any result above 255.
        return a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a);
    };
    return {channel(16), channel(8), channel(0), a};
}

}  // namespace images_test
