#pragma once
// The house style shared by every picture: colours, dark rounded outlines, soft top-lit shading,
// smooth organic paths and the big friendly eyes that all creatures share.

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);
Rgb darker(Rgb c, double t);

inline constexpr Rgb kInk = hex(0x1E2540);  // every outline
inline constexpr Rgb kWhite = hex(0xFFFFFF);
inline constexpr Rgb kBlush = hex(0xFF7FA0);

struct Pt {
    double x = 0, y = 0;
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Outline widths are given at full size; icons drawn small ask for thicker lines so that a
// shrunken creature keeps its cartoon outline.
double inkWidth(double w);
class InkBoost {
  public:
    explicit InkBoost(double factor);
    ~InkBoost();
    InkBoost(const InkBoost&) = delete;
    InkBoost& operator=(const InkBoost&) = delete;

  private:
    double previous_;
};

// Paths (each starts a new sub-path; none fills or strokes).
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void smoothClosed(cairo_t* cr, const std::vector<Pt>& pts, double tension = 1.0);
void smoothOpen(cairo_t* cr, const std::vector<Pt>& pts, double tension = 1.0);
void polygon(cairo_t* cr, const std::vector<Pt>& pts);

// Fills the current path with a top-lit gradient of the base colour, then outlines it.
void shade(cairo_t* cr, Rgb base, double lineWidth = 3.0);
// Flat fill with outline.
void flat(cairo_t* cr, Rgb fill, double lineWidth = 3.0);
// Outline only, round caps and joins.
void inkLine(cairo_t* cr, double lineWidth = 3.0, Rgb color = kInk);
// A soft white gloss spot.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0,
           double alpha = 0.45);

// A big cartoon eye; look is the pupil's offset as a fraction of the radius (negative x looks
// left); shut is 0 for open and 1 for a closed, happy eye.
void eye(cairo_t* cr, double x, double y, double r, double lookX = -0.25, double lookY = 0.0,
         double shut = 0.0);
void smile(cairo_t* cr, double x, double y, double w, double depth, double lineWidth = 2.5);
void blush(cairo_t* cr, double x, double y, double r);

// Runs draw with the current path as a clip, then restores.
template <typename F>
void clipped(cairo_t* cr, F&& draw) {
    cairo_save(cr);
    cairo_clip(cr);
    draw();
    cairo_restore(cr);
}

// Deterministic random numbers: the same seed gives the same pictures on every machine.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    double next();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint64_t state_;
};

inline constexpr double kPi = 3.14159265358979323846;
// One full swing per animation: 0 at rest (t = 0), so frame 0 is always the pose at rest.
double swing(double t, double cycles = 1.0);

}  // namespace assetgen
