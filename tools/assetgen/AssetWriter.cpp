#include "tools/assetgen/AssetWriter.h"

#include "tools/assetgen/ImageFiles.h"

#include <cstdio>

namespace assetgen {
namespace {
constexpr int kThumbW = 200;
constexpr int kThumbH = 130;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

void AssetWriter::image(const std::string& id, cairo_surface_t* picture, cairo_surface_t* preview) {
    const auto path = root_ / id;
    // The PNG writer divides colour by alpha; a colour above its alpha would wrap into a stray
    // bright pixel, so such a picture is a fault of its drawing, not something to write.
    if (!validPremultiplied(picture)) {
        std::fprintf(stderr, "assetgen: %s has colour above its alpha\n", id.c_str());
        failed_ = true;
    }
    const bool ok = endsWith(id, ".jpg") ? writeJpeg(picture, path) : writePng(picture, path);
    record(id, ok);
    cairo_surface_t* shown = preview != nullptr ? preview : picture;
    thumbnails_.push_back(
        {id, fitWithin(shown, kThumbW, kThumbH), widthOf(picture), heightOf(picture)});
}

void AssetWriter::text(const std::string& id, const std::string& content) {
    record(id, writeText(content, root_ / id));
}

void AssetWriter::record(const std::string& id, bool ok) {
    if (!written_.insert(id).second) {
        std::fprintf(stderr, "assetgen: %s written twice\n", id.c_str());
        failed_ = true;
    }
    if (!ok) failed_ = true;
}

}  // namespace assetgen
