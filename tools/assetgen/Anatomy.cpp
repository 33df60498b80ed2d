/*
 * Builds a side-on fish from a FishBody and draws the parts that attach to it. profile gives the
 * body's height share at a fraction f from nose to tail, and bendAt sweeps the rear of the midline
 * up or down. midlineAt, backAt and bellyAt combine the two, and fishOutline samples them into one
 * closed loop for smoothClosed. The tails, fins, rays, scales, spots and bubbles each build a path
 * and then shade or stroke it; tail and paddleFin work in a local frame set up by save, translate
 * and rotate. tubePath turns a sampled centreline into a closed outline by offsetting it sideways
 * by half the width.
 */
#include "tools/assetgen/Anatomy.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
// Below fullness the share rises as sin^0.6, from 0 at the nose to 1 at f == fullness; the
// exponent under 1 swells the front. Past fullness a quarter cosine falls from 1 to pinch at f =
// 1. Example: fullness 0.4, f 0.2 gives sin(pi/4)^0.6 ≈ 0.81.
double profile(const FishBody& b, double f) {
    const double m = b.fullness;
    if (f <= m) return std::pow(std::sin(kPi / 2 * f / m), 0.6);
    return b.pinch + (1 - b.pinch) * std::cos(kPi / 2 * (f - m) / (1 - m));
}
// The front 30% stays straight, and the offset then grows with the square of the remaining
// distance. Example: bend 10, f 0.65 gives 10 * (0.35/0.7)^2 = 2.5 px. f is not clamped, so x past
// tailX bends further than bend.
double bendAt(const FishBody& b, double x) {
    const double f = (x - b.noseX) / (b.tailX - b.noseX);
    return f <= 0.3 ? 0.0 : b.bend * std::pow((f - 0.3) / 0.7, 2.0);
}
}  // namespace

double midlineAt(const FishBody& b, double x) {
    return b.cy + bendAt(b, x);
}
double backAt(const FishBody& b, double x) {
    // The clamp keeps profile within its 0..1 domain for x outside the body, but the midline
    // itself is not clamped. y grows downward, so subtracting places the back above the midline.
    const double f = std::clamp((x - b.noseX) / (b.tailX - b.noseX), 0.0, 1.0);
    return midlineAt(b, x) - b.halfH * b.topK * profile(b, f);
}
double bellyAt(const FishBody& b, double x) {
    const double f = std::clamp((x - b.noseX) / (b.tailX - b.noseX), 0.0, 1.0);
    return midlineAt(b, x) + b.halfH * b.bottomK * profile(b, f);
}

std::vector<Pt> fishOutline(const FishBody& b) {
    const double len = b.tailX - b.noseX;
    // The fractions are taken from nose to tail, and fullness is where profile reaches 1. The
    // belly loop below walks these same five entries backwards.
    const double fs[] = {0.06, 0.18, b.fullness, (b.fullness + 1) / 2, 0.93};
    std::vector<Pt> pts;
    pts.push_back({b.noseX, midlineAt(b, b.noseX) + b.noseY});
    for (double f : fs) {
        const double x = b.noseX + f * len;
        double k = profile(b, f);
        // This only reshapes the 0.06 sample. With bluntNose 0.35 it gives k * 0.7075 + 0.042, and
        // with 1 it gives k + 0.12, which rounds the nose.
        if (f < 0.1) k = k * (0.55 + 0.45 * b.bluntNose) + 0.12 * b.bluntNose;
        // The first two samples (f < 0.2) move 40% of noseY so that the front curves toward an
        // offset nose tip.
        pts.push_back({x, midlineAt(b, x) - b.halfH * b.topK * k + (f < 0.2 ? b.noseY * 0.4 : 0)});
    }
    // The two tail-root points close the gap between back and belly at tailX. At f = 1, profile
    // equals pinch, so they line up with the curves.
    const double pinchH = b.halfH * b.pinch;
    pts.push_back({b.tailX, midlineAt(b, b.tailX) - pinchH * b.topK});
    pts.push_back({b.tailX, midlineAt(b, b.tailX) + pinchH * b.bottomK});
    // Running the belly from tail to nose makes one continuous loop: nose, back, tail root, belly,
    // and back toward the nose.
    for (int i = 4; i >= 0; --i) {
        const double f = fs[i];
        const double x = b.noseX + f * len;
        double k = profile(b, f);
        if (f < 0.1) k = k * (0.55 + 0.45 * b.bluntNose) + 0.12 * b.bluntNose;
        pts.push_back(
            {x, midlineAt(b, x) + b.halfH * b.bottomK * k + (f < 0.2 ? b.noseY * 0.4 : 0)});
    }
    return pts;
}

void fishPath(cairo_t* cr, const FishBody& b) {
    smoothClosed(cr, fishOutline(b), 0.9);
}

Pt tailRoot(const FishBody& b) {
    // The root sits 2 px inside tailX, so the tail overlaps the body instead of leaving a seam.
    return {b.tailX - 2, midlineAt(b, b.tailX)};
}
double tailAngle(const FishBody& b) {
    const double dx = 4.0;
    // This is the slope of the midline over its last 4 px. Example: noseX 0, tailX 100, bend 10
    // gives a midline 10 px and 8.89 px off at x 100 and 96, so atan2(1.11, 4) ≈ 0.27 rad.
    return std::atan2(midlineAt(b, b.tailX) - midlineAt(b, b.tailX - dx), dx);
}

void tail(cairo_t* cr, Pt root, double angle, TailKind kind, double len, double spread, Rgb color,
          double lineWidth) {
    // In the local frame the root is the origin and +x runs along angle. The restore puts the
    // caller's transform back.
    cairo_save(cr);
    cairo_translate(cr, root.x, root.y);
    cairo_rotate(cr, angle);
    // a is the half height at the root, 28% of spread, and every shape starts and ends at (0, ∓a).
    const double a = spread * 0.28;
    switch (kind) {
        // The two lobes reach 1.02 len, with a notch pulled back to 0.62 len between them.
        case TailKind::Fork:
            smoothClosed(cr,
                         {{0, -a},
                          {len * 0.55, -spread * 0.75},
                          {len * 1.02, -spread},
                          {len * 0.78, -spread * 0.35},
                          {len * 0.62, 0},
                          {len * 0.78, spread * 0.35},
                          {len * 1.02, spread},
                          {len * 0.55, spread * 0.75},
                          {0, a}},
                         0.7);
            break;
        case TailKind::Fan:
            smoothClosed(cr,
                         {{0, -a},
                          {len * 0.7, -spread * 0.95},
                          {len * 1.0, -spread * 0.7},
                          {len * 1.08, 0},
                          {len * 1.0, spread * 0.7},
                          {len * 0.7, spread * 0.95},
                          {0, a}},
                         0.8);
            break;
        // The root is narrower (0.7a) and the lobes are longer (1.05 len, 1.05 spread) with a
        // shallower notch, which gives the moon shape.
        case TailKind::Crescent:
            smoothClosed(cr,
                         {{0, -a * 0.7},
                          {len * 0.55, -spread * 0.6},
                          {len * 1.05, -spread * 1.05},
                          {len * 0.7, -spread * 0.2},
                          {len * 0.62, 0},
                          {len * 0.7, spread * 0.2},
                          {len * 1.05, spread * 1.05},
                          {len * 0.55, spread * 0.6},
                          {0, a * 0.7}},
                         0.6);
            break;
        case TailKind::Round:
            smoothClosed(cr,
                         {{0, -a},
                          {len * 0.6, -spread * 0.85},
                          {len * 1.05, -spread * 0.3},
                          {len * 1.05, spread * 0.3},
                          {len * 0.6, spread * 0.85},
                          {0, a}},
                         1.0);
            break;
    }
    shade(cr, color, lineWidth);
    cairo_restore(cr);
}

void fin(cairo_t* cr, const std::vector<Pt>& outline, Rgb color, double lineWidth) {
    smoothClosed(cr, outline, 0.8);
    shade(cr, color, lineWidth);
}

void paddleFin(cairo_t* cr, Pt pivot, double len, double width, double angle, Rgb color,
               double lineWidth) {
    cairo_save(cr);
    cairo_translate(cr, pivot.x, pivot.y);
    cairo_rotate(cr, angle);
    smoothClosed(cr,
                 {{0, -width * 0.3},
                  {len * 0.6, -width * 0.5},
                  {len, 0},
                  {len * 0.7, width * 0.5},
                  {0, width * 0.3}},
                 0.9);
    shade(cr, color, lineWidth);
    cairo_restore(cr);
}

// Each ray stops at 85% of the way to its tip so it stays inside the fin edge. All rays go into
// one path and one stroke, so where they cross the 0.55 alpha is not doubled.
void finRays(cairo_t* cr, Pt base, const std::vector<Pt>& tips, Rgb color, double lineWidth) {
    for (const Pt& t : tips) {
        cairo_move_to(cr, base.x, base.y);
        cairo_line_to(cr, base.x + (t.x - base.x) * 0.85, base.y + (t.y - base.y) * 0.85);
    }
    setColor(cr, color, 0.55);
    cairo_set_line_width(cr, inkWidth(lineWidth));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Rows are 1.1r apart and every other row shifts by r to stagger the scallops. Each arc runs from
// 0.55pi to 1.45pi, the left side of a circle, so it bulges toward the nose. Both loops run r past
// x1 and y1 to cover the edges. new_sub_path keeps the arcs from being joined by lines.
void scales(cairo_t* cr, double x0, double x1, double y0, double y1, double r, Rgb color) {
    int row = 0;
    for (double y = y0; y <= y1 + r; y += r * 1.1, ++row) {
        for (double x = x0 + (row % 2) * r; x <= x1 + r; x += r * 2) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r, kPi * 0.55, kPi * 1.45);
        }
    }
    setColor(cr, color, 0.45);
    cairo_set_line_width(cr, inkWidth(1.3));
    cairo_stroke(cr);
}

void spots(cairo_t* cr, double x0, double x1, double y0, double y1, int count, double r0, double r1,
           Rgb color, unsigned seed, double alpha) {
    // A fixed seed gives the same spots every run. Each spot is filled on its own, so overlapping
    // spots build up alpha.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(x0, x1), y = rng.range(y0, y1), r = rng.range(r0, r1);
        ellipse(cr, x, y, r, r * rng.range(0.8, 1.0), rng.range(0, kPi));
        setColor(cr, color, alpha);
        cairo_fill(cr);
    }
}

void bubble(cairo_t* cr, double x, double y, double r, double alpha) {
    ellipse(cr, x, y, r, r);
    // The gradient centre is offset up and left for a lit look. Every stop's alpha is scaled by
    // alpha, and fill_preserve keeps the circle for the outline stroke.
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55 * alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.75, 0.92, 1.0, 0.25 * alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0.97, 1.0, 0.6 * alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, hex(0x2B6C9E), 0.85 * alpha);
    // The outline is 12% of the radius wide, but never under 1.2.
    cairo_set_line_width(cr, inkWidth(std::max(1.2, r * 0.12)));
    cairo_stroke(cr);
    gloss(cr, x - r * 0.38, y - r * 0.4, r * 0.28, r * 0.18, -0.6, 0.9 * alpha);
}

}  // namespace assetgen

namespace assetgen {
void tubePath(cairo_t* cr, const std::vector<Pt>& c, const std::vector<double>& widths) {
    const std::size_t n = c.size();
    if (n < 2) return;
    std::vector<Pt> left, right;
    // The direction at each point comes from its two neighbours, or from one neighbour at the
    // ends. The 1e-6 floor keeps repeated points from dividing by zero. widths is indexed up to
    // its last entry, so a shorter list repeats its final width.
    for (std::size_t i = 0; i < n; ++i) {
        const Pt a = c[i == 0 ? 0 : i - 1], b = c[i + 1 < n ? i + 1 : n - 1];
        double dx = b.x - a.x, dy = b.y - a.y;
        const double d = std::max(1e-6, std::hypot(dx, dy));
        dx /= d;
        dy /= d;
        const double w = widths[std::min(i, widths.size() - 1)] / 2;
        left.push_back({c[i].x - dy * w, c[i].y + dx * w});
        right.push_back({c[i].x + dy * w, c[i].y - dx * w});
    }
    // Each end point is pushed outward along the line from its neighbour by 0.9 of the half width.
    // After smoothing this gives a rounded cap.
    auto tip = [&](std::size_t i, std::size_t j) {
        const double dx = c[i].x - c[j].x, dy = c[i].y - c[j].y;
        const double d = std::max(1e-6, std::hypot(dx, dy));
        const double w = widths[std::min(i, widths.size() - 1)] / 2;
        return Pt{c[i].x + dx / d * w * 0.9, c[i].y + dy / d * w * 0.9};
    };
    std::vector<Pt> pts;
    // The loop runs: start cap, left side forward, end cap, right side reversed.
    pts.push_back(tip(0, 1));
    pts.insert(pts.end(), left.begin(), left.end());
    pts.push_back(tip(n - 1, n - 2));
    pts.insert(pts.end(), right.rbegin(), right.rend());
    smoothClosed(cr, pts, 0.9);
}
}  // namespace assetgen
