#pragma once
// Reads the generated pictures back the way any image library would, for the asset tests.

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace images_test {

struct Decoded {
    int width = 0, height = 0;
    // ARGB pixels (premultiplied), kept for PNGs so tests can look inside sprite frames.
    std::shared_ptr<cairo_surface_t> pixels;
};

inline std::filesystem::path runtimeDir() {
    return WAVELORN_RUNTIME_DIR;
}

// Decodes a PNG (with cairo) or a JPEG (with libjpeg-turbo); nothing when the file is missing or
// does not decode.
std::optional<Decoded> decode(const std::filesystem::path& path);

// Whether any pixel in the rectangle is not fully transparent.
bool paintsSomething(const Decoded& image, int x, int y, int w, int h);

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};
// The rectangle's one-pixel outer ring, as up to four thin rectangles.
std::vector<Rect> outerEdges(const Rect& r);

// The frames a sheet description lists, over all its behaviours; nothing when it does not read.
std::vector<Rect> sheetFrames(const std::filesystem::path& description);

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};
// A pixel as a file stores it: colour not multiplied by alpha.
Rgba straightPixel(const Decoded& image, int x, int y);

}  // namespace images_test
