#pragma once
// Owned cairo images and the few whole-image operations the generator needs: finding the painted
// area, cropping, shrinking and comparing.

#include <cairo.h>

#include <memory>

namespace assetgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// A transparent ARGB image with a drawing context on it.
class Canvas {
  public:
    Canvas(int width, int height);
    cairo_t* cr() const { return cr_.get(); }
    cairo_surface_t* surface() const { return surface_.get(); }
    // Ends drawing and hands the image over.
    SurfacePtr take();

  private:
    SurfacePtr surface_;
    ContextPtr cr_;
};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

int widthOf(cairo_surface_t* s);
int heightOf(cairo_surface_t* s);
// The smallest box holding every pixel that is not fully transparent.
Box paintedBounds(cairo_surface_t* s);
Box unite(Box a, Box b);
Box grow(Box b, int margin, int maxW, int maxH);
SurfacePtr crop(cairo_surface_t* s, Box box);
// A copy scaled down (never up) to fit inside maxW by maxH, keeping the aspect ratio.
SurfacePtr fitWithin(cairo_surface_t* s, int maxW, int maxH);
// Whether no pixel has a colour channel above its alpha, as premultiplied pixels must.
bool validPremultiplied(cairo_surface_t* s);
bool samePixels(cairo_surface_t* a, cairo_surface_t* b);

}  // namespace assetgen
