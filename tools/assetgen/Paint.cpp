/*
 * Supplies the shared drawing vocabulary: colour arithmetic, path builders that only add sub-paths
 * to the cairo context, and fill or stroke helpers that consume the current path. A shape is one
 * path call followed by shade, flat, inkLine or gloss. shade and flat fill with preserve so the
 * same path can then be outlined, or clear it when no outline is wanted. Every outline width goes
 * through inkWidth, whose per-thread factor an InkBoost object sets for its own lifetime.
 */
#include "tools/assetgen/Paint.h"

#include <cmath>

namespace assetgen {
namespace {
thread_local double inkBoost = 1.0;
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) {
    return mix(c, kWhite, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, Rgb{0, 0, 0}, t);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

double inkWidth(double w) {
    return w * inkBoost;
}
// The factor replaces rather than multiplies the current one: a boost of 1.5 inside a boost of 2
// gives 1.5, and its destructor restores 2.
InkBoost::InkBoost(double factor) : previous_(inkBoost) {
    inkBoost = factor;
}
InkBoost::~InkBoost() {
    inkBoost = previous_;
}

// Cairo stores path points in device space, so restoring the matrix keeps the ellipse in place
// while stopping the scale from distorting later strokes.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius, so a 98 by 36 box takes at most 18 and gets full half-circle ends.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

namespace {
// Draws a Bezier from the current point, which must be p1, to p2. With k = 1/6 this is the usual
// Catmull-Rom conversion, and k = 0 draws a straight segment.
void catmullSegment(cairo_t* cr, Pt p0, Pt p1, Pt p2, Pt p3, double k) {
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                   p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
}
}  // namespace

void smoothClosed(cairo_t* cr, const std::vector<Pt>& p, double tension) {
    const std::size_t n = p.size();
    if (n < 3) return;
    const double k = tension / 6.0;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t i = 0; i < n; ++i) {
        catmullSegment(cr, p[(i + n - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n], k);
    }
    cairo_close_path(cr);
}

void smoothOpen(cairo_t* cr, const std::vector<Pt>& p, double tension) {
    const std::size_t n = p.size();
    if (n < 2) return;
    const double k = tension / 6.0;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A missing end neighbour repeats the end point. With only two points both control points
        // lie on the segment, so the curve is a straight line.
        const Pt p0 = i == 0 ? p[0] : p[i - 1];
        const Pt p3 = i + 2 < n ? p[i + 2] : p[n - 1];
        catmullSegment(cr, p0, p[i], p[i + 1], p3, k);
    }
}

void polygon(cairo_t* cr, const std::vector<Pt>& p) {
    if (p.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
    cairo_close_path(cr);
}

void inkLine(cairo_t* cr, double lineWidth, Rgb color) {
    setColor(cr, color);
    cairo_set_line_width(cr, inkWidth(lineWidth));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void shade(cairo_t* cr, Rgb base, double lineWidth) {
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    // The gradient spans the path's own height, so every shape is lit from above wherever it sits.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    const Rgb top = lighter(base, 0.35);
    const Rgb bottom = darker(base, 0.18);
    cairo_pattern_add_color_stop_rgb(g, 0.0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1.0, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    if (lineWidth > 0) {
        inkLine(cr, lineWidth);
    } else {
        // Clears the preserved path so it cannot leak into the next shape.
        cairo_new_path(cr);
    }
}

void flat(cairo_t* cr, Rgb fill, double lineWidth) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    if (lineWidth > 0) {
        inkLine(cr, lineWidth);
    } else {
        cairo_new_path(cr);
    }
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha) {
    ellipse(cr, cx, cy, rx, ry, angle);
    setColor(cr, kWhite, alpha);
    cairo_fill(cr);
}

void eye(cairo_t* cr, double x, double y, double r, double lookX, double lookY, double shut) {
    if (shut >= 0.5) {
        cairo_new_path(cr);
        // Running down from 0.9π through π/2, the arc dips 0.55r below the centre and ends nearly
        // level with it.
        cairo_arc_negative(cr, x, y - r * 0.25, r * 0.8, kPi * 0.9, kPi * 0.1);
        inkLine(cr, std::max(2.0, r * 0.3));
        return;
    }
    ellipse(cr, x, y, r * 0.92, r);
    flat(cr, kWhite, std::max(1.5, r * 0.22));
    const double pr = r * 0.56;
    // For r = 7 and lookY = 0.1, the pupil centre sits 0.56 + 0.56 = 1.12 below the eye centre.
    const double px = x + lookX * r * 0.8, py = y + lookY * r * 0.8 + r * 0.08;
    ellipse(cr, px, py, pr * 0.95, pr);
    setColor(cr, kInk);
    cairo_fill(cr);
    gloss(cr, px - pr * 0.35, py - pr * 0.4, pr * 0.38, pr * 0.38, 0, 0.95);
    gloss(cr, px + pr * 0.35, py + pr * 0.35, pr * 0.16, pr * 0.16, 0, 0.85);
}

void smile(cairo_t* cr, double x, double y, double w, double depth, double lineWidth) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - w / 2, y);
    // With both control points at y + depth, the middle of the curve lies at y + 0.75·depth, so a
    // depth of 4 dips 3 downward.
    cairo_curve_to(cr, x - w / 4, y + depth, x + w / 4, y + depth, x + w / 2, y);
    inkLine(cr, lineWidth);
}

void blush(cairo_t* cr, double x, double y, double r) {
    ellipse(cr, x, y, r, r * 0.62);
    setColor(cr, kBlush, 0.55);
    cairo_fill(cr);
}

double Rng::next() {
    // splitmix64: tiny, portable and the same everywhere.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

double swing(double t, double cycles) {
    // With a whole number of cycles, t = 1 matches t = 0, so looping frames join without a jump.
    return std::sin(2 * kPi * t * cycles);
}

}  // namespace assetgen
