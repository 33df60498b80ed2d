/*
 * Paints underwater backdrop pieces onto a cairo context: a vertical water gradient, slanting
 * light rays, drifting specks, a hilly sand floor with ripples and grains, rocks, weed fronds,
 * fish silhouettes and rising bubble columns. Each function builds its paths and paints them
 * before returning, so the order of calls sets the layering: later pieces cover earlier ones.
 * Scattered placement comes from an Rng built locally from the caller's seed in each call, so no
 * stream is shared between calls. Every gradient pattern is created, set as source, used and
 * destroyed inside the function that made it.
 */
#include "tools/assetgen/Scenery.h"

#include "tools/assetgen/Anatomy.h"

#include <cmath>

namespace assetgen {

void water(cairo_t* cr, double top, double bottom, Rgb upper, Rgb lower, double width) {
    // The gradient axis runs from y=top to y=bottom at a fixed x, so the colour changes only
    // vertically across the whole rectangle.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(g, 0, upper.r, upper.g, upper.b);
    // A third stop halfway down, taken from mix(upper, lower, 0.55), shapes the ramp instead of
    // leaving a plain two-stop blend.
    const Rgb mid = mix(upper, lower, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 0.5, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lower.r, lower.g, lower.b);
    cairo_rectangle(cr, 0, top, width, bottom - top);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source holds its own reference to the pattern, so releasing ours once the fill is
    // done frees it.
    cairo_pattern_destroy(g);
}

void lightRays(cairo_t* cr, double fromX, double spread, double height, double alpha,
               unsigned seed) {
    Rng rng(seed);
    // Seven rays per call, each placed within ±spread of fromX.
    for (int i = 0; i < 7; ++i) {
        const double x = fromX + rng.range(-spread, spread);
        // The top width w0 (20–60) is always below the bottom width w1 (80–180), so every ray
        // widens as it descends.
        const double w0 = rng.range(20, 60), w1 = rng.range(80, 180);
        // The lean range -0.25..0.1 of height favours a leftward slant; for height 600 the bottom
        // edge shifts between -150 and +60.
        const double lean = rng.range(-0.25, 0.1) * height;
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, height);
        // Top opacity is alpha scaled by 0.5–1 and fades to zero at y=height.
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha * rng.range(0.5, 1.0));
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        polygon(cr, {{x, 0}, {x + w0, 0}, {x + lean + w1, height}, {x + lean, height}});
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

void specks(cairo_t* cr, double y0, double y1, int count, Rgb color, double alpha, unsigned seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double r = rng.range(1, 3.2);
        // x is drawn across the full screen width whatever region y0..y1 covers.
        ellipse(cr, rng.range(0, kScreenW), rng.range(y0, y1), r, r);
        setColor(cr, color, alpha * rng.range(0.4, 1));
        cairo_fill(cr);
    }
}

void sandFloor(cairo_t* cr, double y, Rgb sand, unsigned seed, double height) {
    Rng rng(seed);
    std::vector<Pt> edge;
    // Eleven control points at 128 px spacing span x=-128..1152, past both screen edges, each
    // jittered ±22 around y.
    for (int i = -1; i <= 9; ++i) edge.push_back({i * 128.0, y + rng.range(-22, 22)});
    cairo_new_path(cr);
    smoothOpen(cr, edge);
    // Closing the outline below height+10 and beyond both edges lets the fill cover the full width
    // down to the bottom.
    cairo_line_to(cr, kScreenW + 128, height + 10);
    cairo_line_to(cr, -128, height + 10);
    cairo_close_path(cr);
    // The gradient starts 20 above y so crests that rise up to 22 above y still take the lighter
    // top colour.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - 20, 0, height);
    const Rgb top = lighter(sand, 0.15), bottom = darker(sand, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    // fill_preserve keeps the outline path for the darker edge stroke that follows.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, darker(sand, 0.25), 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Ripples and grains.
    for (int i = 0; i < 40; ++i) {
        // All 40 ripple arcs join one path and are stroked together below; they stay between y+30
        // and height-10.
        const double x = rng.range(0, kScreenW), yy = rng.range(y + 30, height - 10);
        const double w = rng.range(30, 70);
        cairo_move_to(cr, x - w / 2, yy);
        // Control points 5 px above both ends give each ripple a shallow hump w wide.
        cairo_curve_to(cr, x - w / 4, yy - 5, x + w / 4, yy - 5, x + w / 2, yy);
    }
    setColor(cr, darker(sand, 0.18), 0.45);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int i = 0; i < 160; ++i) {
        const double r = rng.range(1, 3);
        ellipse(cr, rng.range(0, kScreenW), rng.range(y + 20, height), r, r * 0.7);
        // rng.next() < 0.5 picks a dark or a light grain.
        setColor(cr, rng.next() < 0.5 ? darker(sand, 0.2) : lighter(sand, 0.35), 0.6);
        cairo_fill(cr);
    }
}

void rock(cairo_t* cr, double x, double baseY, double w, double h, Rgb color, unsigned seed,
          bool outline) {
    Rng rng(seed);
    std::vector<Pt> pts{{x, baseY}};
    for (int i = 1; i < 6; ++i) {
        // Five inner points at u=1/6..5/6 follow sin(pi·u), so the middle is tallest; at u=0.5 the
        // height is h times 0.75–1, and x is jittered ±5% of w.
        const double u = i / 6.0;
        pts.push_back({x + w * u + rng.range(-w * 0.05, w * 0.05),
                       baseY - h * std::sin(kPi * u) * rng.range(0.75, 1.0)});
    }
    pts.push_back({x + w, baseY});
    // An extra point 8 px below the middle of the base rounds the underside of the closed shape.
    pts.push_back({x + w / 2, baseY + 8});
    smoothClosed(cr, pts, 0.8);
    // outline switches shade's last argument between 3 and 0 and the gloss strength between 0.3
    // and 0.12.
    shade(cr, color, outline ? 3 : 0);
    gloss(cr, x + w * 0.35, baseY - h * 0.7, w * 0.15, h * 0.08, -0.3, outline ? 0.3 : 0.12);
}

void weed(cairo_t* cr, double x, double baseY, double height, double lean, Rgb color, bool outline,
          double width) {
    auto line = sampleLine(16, [&](double u) {
        // x bends by lean·u²·height, so most of the bend sits near the tip, plus a sine wobble
        // that grows with u and is phased by x so weeds at different x sway differently.
        return Pt{x + lean * u * u * height + 8 * std::sin(u * 7 + x) * u, baseY - height * u};
    });
    std::vector<double> w;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const double v = double(k) / (line.size() - 1);
        // The sine bump reaches pi at v≈0.91 and is clamped there, and (1 - v/2) tapers it; with
        // width 18 the root is 9 wide and the tip 18·0.5·0.5 = 4.5.
        w.push_back(width * (0.5 + 0.8 * std::sin(kPi * std::min(1.0, v * 1.1))) * (1 - v * 0.5));
    }
    tubePath(cr, line, w);
    shade(cr, color, outline ? 2.6 : 0);
}

void fishSilhouette(cairo_t* cr, double x, double y, double len, Rgb color, double alpha,
                    bool facesLeft) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The outline is built with the nose at the origin and the tail toward +x, so it faces left;
    // mirroring x turns it right.
    if (!facesLeft) cairo_scale(cr, -1, 1);
    smoothClosed(cr,
                 {{0, 0},
                  {len * 0.4, -len * 0.22},
                  {len * 0.8, -len * 0.05},
                  {len * 1.05, -len * 0.22},
                  {len * 1.0, 0},
                  {len * 1.05, len * 0.22},
                  {len * 0.8, len * 0.05},
                  {len * 0.4, len * 0.22}},
                 0.7);
    setColor(cr, color, alpha);
    cairo_fill(cr);
    // Restoring drops the translate and mirror so later drawing is unaffected.
    cairo_restore(cr);
}

void bubbleColumn(cairo_t* cr, double x, double y0, double y1, int count, unsigned seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // u runs from 0 up to (count-1)/count: bubbles start at y1 and climb toward y0, growing as
        // they rise; with count 5 the top bubble has u=0.8 and radius 8.8–12. A count of 0 draws
        // nothing.
        const double u = double(i) / count;
        bubble(cr, x + rng.range(-14, 14), y1 - (y1 - y0) * u, 4 + 10 * u * rng.range(0.6, 1), 0.8);
    }
}

}  // namespace assetgen
