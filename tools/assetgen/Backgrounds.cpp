// The full-screen pictures: the five sea backgrounds the child steps through, the matching
// foreground frames, and the backdrops of the home and cross-promotion screens.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Scenery.h"

#include <cmath>

namespace assetgen {
namespace {
using Painter = void (*)(cairo_t*);

// Layers are painted back to front: water, rays, far shoals, specks, rocks, sand, then weeds.
// Fixed seeds make every run give the same picture.
void seaBedWithFish(cairo_t* cr) {
    water(cr, 0, kScreenH, hex(0x5CC8F0), hex(0x1E6BB0));
    lightRays(cr, 420, 380, 600, 0.22, 1);
    // Shoals far away, pale and quiet so the child's creatures stand out.
    const Rgb far = hex(0x2F7DB8);
    Rng rng(2);
    // Each tuple is a shoal centre, a fish count and a facing flag. The fish scatter up to 90 px
    // across and 40 px down or up from the centre.
    for (auto [cx, cy, n, left] :
         {std::tuple{250.0, 250.0, 14, true}, {760.0, 330.0, 10, false}, {560.0, 200.0, 6, true}}) {
        for (int i = 0; i < n; ++i) {
            fishSilhouette(cr, cx + rng.range(-90, 90), cy + rng.range(-40, 40), rng.range(26, 40),
                           far, 0.45, left);
        }
    }
    // One large, fainter silhouette adds depth behind the shoals.
    fishSilhouette(cr, 860, 180, 120, far, 0.3, true);
    specks(cr, 0, 600, 70, kWhite, 0.35, 3);
    rock(cr, -40, 600, 260, 110, hex(0x6E8FA6), 4, false);
    rock(cr, 780, 590, 300, 130, hex(0x6987A0), 5, false);
    sandFloor(cr, 580, hex(0xF2D38E), 6);
    // The weed bases at y 640 sit below the sand top at 580, and the weeds are drawn after the
    // sand, so they look rooted in it.
    for (double x : {60.0, 120.0, 900.0, 960.0})
        weed(cr, x, 640, 140, 0.2, hex(0x3FA85A), true, 16);
}

void seaBedWithSeaweed(cairo_t* cr) {
    water(cr, 0, kScreenH, hex(0x62D2C4), hex(0x1C7388));
    lightRays(cr, 520, 420, 560, 0.18, 11);
    Rng rng(12);
    // Each of the two layers draws 22 weeds, and every weed takes three draws from rng, so the
    // order of calls fixes the picture. Layer 1 is drawn second, 20 px lower and 40 px shorter, so
    // it sits in front.
    for (int layer = 0; layer < 2; ++layer) {
        const Rgb c = layer == 0 ? hex(0x3D9A8E) : hex(0x2F8A6A);
        for (int i = 0; i < 22; ++i) {
            const double x = rng.range(-20, 1040);
            weed(cr, x, 620 + layer * 20, rng.range(160, 320) - layer * 40, rng.range(-0.3, 0.3), c,
                 false, 20);
        }
    }
    specks(cr, 0, 600, 60, kWhite, 0.3, 13);
    sandFloor(cr, 600, hex(0xEAD29A), 14);
    // Tall foreground weeds at both edges are rooted at y 700, below the sand line at 600.
    for (auto [x, h, c] : {std::tuple{30.0, 360.0, hex(0x3DB35A)},
                           {80.0, 280.0, hex(0x2E9E50)},
                           {950.0, 330.0, hex(0x3DB35A)},
                           {1000.0, 250.0, hex(0x2E9E50)}}) {
        weed(cr, x, 700, h, 0.1, c, true, 26);
    }
}

// The catalog strip is a translucent band over the top 95 pixels of the scene: whatever the
// child should see sits below it.
constexpr double kStripBottom = 95;

// Every placement is measured from kStripBottom so nothing important sits under the catalog strip.
// The sun centre is at y 173.
void skyWithSun(cairo_t* cr, double horizon) {
    water(cr, 0, horizon, hex(0x7CCCFA), hex(0xD8F3FF));
    // A round sun with a soft glow and short rays.
    const Pt sun{850, kStripBottom + 78};
    // The glow fades from opaque at radius 40 to transparent at 96, and the arc limits the fill to
    // that disc.
    cairo_pattern_t* glow = cairo_pattern_create_radial(sun.x, sun.y, 40, sun.x, sun.y, 96);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.55, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.55, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, sun.x, sun.y, 96, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // There are twelve rays, 30° apart and offset by 0.13 rad, from radius 54 to 68. All of them
    // are stroked at once by inkLine, clear of the 42 px disc.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6 + 0.13;
        cairo_move_to(cr, sun.x + std::cos(a) * 54, sun.y + std::sin(a) * 54);
        cairo_line_to(cr, sun.x + std::cos(a) * 68, sun.y + std::sin(a) * 68);
    }
    inkLine(cr, 6, hex(0xFFD23F));
    ellipse(cr, sun.x, sun.y, 42, 42);
    shade(cr, hex(0xFFE45A), 4);
    // Puffy clouds, their tops clear of the strip.
    for (auto [x, y, k] : {std::tuple{150.0, kStripBottom + 62, 1.0},
                           {470.0, kStripBottom + 44, 1.2},
                           {660.0, kStripBottom + 96, 0.7}}) {
        // new_path drops any leftover path, so each cloud's ellipses make a path of their own.
        cairo_new_path(cr);
        for (auto [dx, dy, r] : {std::tuple{0.0, 0.0, 24.0},
                                 {30.0, -12.0, 30.0},
                                 {62.0, -2.0, 26.0},
                                 {88.0, 6.0, 18.0},
                                 {-22.0, 8.0, 16.0}}) {
            ellipse(cr, x + dx * k, y + dy * k, r * k, r * k * 0.82);
        }
        // With the winding rule the overlapping ellipses fill as one union instead of leaving
        // holes. The fill rule stays set on cr after this.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        setColor(cr, kWhite);
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xB9DDF2));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The stroke above also outlines every ellipse inside the cloud. These slightly smaller
        // white ellipses (0.92 and 0.76 instead of 1 and 0.82) cover those inner lines and leave
        // only the outer rim.
        for (auto [dx, dy, r] : {std::tuple{0.0, 0.0, 24.0},
                                 {30.0, -12.0, 30.0},
                                 {62.0, -2.0, 26.0},
                                 {88.0, 6.0, 18.0},
                                 {-22.0, 8.0, 16.0}}) {
            ellipse(cr, x + dx * k, y + dy * k, r * k * 0.92, r * k * 0.76);
        }
        setColor(cr, kWhite);
        cairo_fill(cr);
    }
    // Two gulls far away.
    for (auto [x, y] : {std::pair{330.0, kStripBottom + 40}, {372.0, kStripBottom + 58}}) {
        cairo_move_to(cr, x - 12, y - 2);
        cairo_curve_to(cr, x - 8, y - 8, x - 3, y - 6, x, y);
        cairo_curve_to(cr, x + 3, y - 6, x + 8, y - 8, x + 12, y - 2);
    }
    inkLine(cr, 2.6, hex(0x4A5A78));
}

void waves(cairo_t* cr) {
    const double surface = 262;  // mean height of the rolling surface
    // The water starts 30 px above the mean surface, so no gap shows under the crests.
    water(cr, surface - 30, kScreenH, hex(0x2FB4E8), hex(0x135A9E));
    // The rolling surface with foam on the crests; the sky shows above it.
    std::vector<Pt> surf;
    // The points are 64 px apart from x -64 to 1088. Odd i rises 16 px and even i sinks 12 px. In
    // C++, -1 % 2 is -1, which is truthy, so the first point is a crest and the alternation holds.
    for (int i = -1; i <= 17; ++i) surf.push_back({i * 64.0, surface + (i % 2 ? -16 : 12)});
    // This closes the area above the wave to the top edge and clips to it. The sky is painted down
    // to surface + 20 = 282, past the lowest trough at 274, so the clipped region is fully
    // covered.
    cairo_new_path(cr);
    smoothOpen(cr, surf);
    cairo_line_to(cr, 1100, 0);
    cairo_line_to(cr, -80, 0);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    skyWithSun(cr, surface + 20);
    cairo_restore(cr);
    // The surface curve is stroked again in thick white after the sky, which covers the seam
    // between sky and water with foam.
    smoothOpen(cr, surf);
    setColor(cr, kWhite, 0.95);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Three faint bands sit below the surface. Each is 20 px further right and 40 px lower, with
    // alpha 0.18, 0.14 and 0.10.
    for (int i = 0; i < 3; ++i) {
        std::vector<Pt> band;
        for (int k = -1; k <= 17; ++k) {
            band.push_back({k * 64.0 + i * 20, surface + 40 + i * 40 + (k % 2 ? -8 : 8)});
        }
        smoothOpen(cr, band);
        setColor(cr, kWhite, 0.18 - i * 0.04);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    // The clip keeps the rays below the surface, and the translate moves their origin down to y
    // 242. restore undoes both.
    cairo_save(cr);
    smoothOpen(cr, surf);
    cairo_line_to(cr, 1100, kScreenH);
    cairo_line_to(cr, -80, kScreenH);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_translate(cr, 0, surface - 20);
    lightRays(cr, 500, 420, 520, 0.2, 21);
    cairo_restore(cr);
    specks(cr, surface + 40, 660, 50, kWhite, 0.3, 22);
    sandFloor(cr, 650, hex(0xF4DA98), 23);
}

// Points along a broken edge from a to b, zig-zagging by up to depth either side.
std::vector<Pt> jagged(Pt a, Pt b, int teeth, double depth, unsigned seed) {
    Rng rng(seed);
    // n is the unit normal to a→b, and the teeth are offset along it.
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const Pt n{-dy / len, dx / len};
    std::vector<Pt> pts;
    for (int i = 0; i <= teeth; ++i) {
        const double u = double(i) / teeth;
        // The ends stay on a and b exactly. Odd teeth go out up to depth and even teeth go in up
        // to 0.4 depth. rng is only drawn for inner points: with 9 teeth there are 10 points and 8
        // draws.
        const double off = (i == 0 || i == teeth) ? 0 : (i % 2 ? 1 : -0.4) * rng.range(0.4, 1.0);
        pts.push_back({a.x + dx * u + n.x * off * depth, a.y + dy * u + n.y * off * depth});
    }
    return pts;
}

void planks(cairo_t* cr, double x0, double x1, double top, double bottom, double tilt) {
    // The lines are 28 px apart, starting 28 px below top and stopping 6 px short of bottom. Each
    // one rises by tilt across x0..x1, and all are stroked together.
    for (double y = top + 28; y < bottom - 6; y += 28) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y + tilt);
    }
    inkLine(cr, 3, hex(0x43352F));
}

void porthole(cairo_t* cr, double x, double y) {
    ellipse(cr, x, y, 13, 13);
    flat(cr, hex(0x1B2A3A), 3);
    cairo_arc(cr, x, y, 16, 0, 2 * kPi);
    inkLine(cr, 3, hex(0xB08A3A));
    gloss(cr, x - 4, y - 5, 4, 2.5, -0.5, 0.35);
}

// The dark inside of the hull where it tore open, with a few ribs showing.
void torn(cairo_t* cr, const std::vector<Pt>& edge, double inward) {
    // The strip is the edge forward and then the edge shifted by inward in x, traced backward, so
    // it is |inward| wide.
    std::vector<Pt> hole(edge);
    for (auto it = edge.rbegin(); it != edge.rend(); ++it) hole.push_back({it->x + inward, it->y});
    smoothClosed(cr, hole, 0.2);
    flat(cr, hex(0x241A17), 3);
    // A rib starts at every other inner point (1, 3, …), running from 20% to 90% of inward and
    // dropping 6 px.
    for (std::size_t i = 1; i + 1 < edge.size(); i += 2) {
        cairo_move_to(cr, edge[i].x + inward * 0.2, edge[i].y);
        cairo_line_to(cr, edge[i].x + inward * 0.9, edge[i].y + 6);
    }
    inkLine(cr, 5, hex(0x6A5448));
}

// Each half of the hull is drawn in its own translated and rotated frame. Both halves are drawn
// before the sand, so their lower parts end up buried.
void shipwreck(cairo_t* cr) {
    water(cr, 0, kScreenH, hex(0x3A94CC), hex(0x0F3866));
    lightRays(cr, 300, 300, 560, 0.16, 31);
    specks(cr, 0, 620, 80, kWhite, 0.3, 32);
    const Rgb hull = hex(0x5B4A44), wood = hex(0x6A5448);
    // The stern half, tilted back, its broken end torn open.
    cairo_save(cr);
    cairo_translate(cr, 520, 540);
    cairo_rotate(cr, -0.08);
    // The broken edge runs between the upper and lower hull points, so it becomes part of the
    // stern outline.
    std::vector<Pt> sternEdge = jagged({20, -92}, {40, 56}, 9, 16, 35);
    std::vector<Pt> stern{{-318, -136}, {-190, -132}, {-186, -98}};
    stern.insert(stern.end(), sternEdge.begin(), sternEdge.end());
    stern.push_back({-60, 66});
    stern.push_back({-200, 58});
    stern.push_back({-276, 26});
    stern.push_back({-306, -40});
    polygon(cr, stern);
    shade(cr, hull, 4);
    // The hull outline is built again so that clipped draws the planks against the hull shape.
    polygon(cr, stern);
    clipped(cr, [&] { planks(cr, -320, 60, -150, 70, -8); });
    torn(cr, sternEdge, -34);
    // -40 - x * 0.02 lifts the portholes slightly toward the stern: y -36.2 at x -190 and -39.4 at
    // x -30.
    for (double x : {-190.0, -110.0, -30.0}) porthole(cr, x, -40 - x * 0.02);
    // The stump of the mast with a splintered top.
    roundedRect(cr, -128, -250, 22, 160, 6);
    shade(cr, wood, 3);
    polygon(cr, {{-129, -246}, {-124, -268}, {-118, -252}, {-113, -272}, {-105, -246}});
    flat(cr, wood, 3);
    // The captain's cabin at the back, its window broken.
    roundedRect(cr, -300, -184, 92, 50, 6);
    shade(cr, wood, 3);
    polygon(cr,
            {{-284, -172}, {-246, -172}, {-250, -156}, {-262, -164}, {-270, -146}, {-284, -148}});
    flat(cr, hex(0x1B2A3A), 2.4);
    cairo_restore(cr);

    // The bow half, nose up, half sunk in the sand, with a hole stove in its side.
    cairo_save(cr);
    cairo_translate(cr, 640, 560);
    // The -0.3 rad turn tilts the bow up. Its edge runs bottom to top, and inward is +30 while the
    // stern's is -34, so each torn strip lies inside its own half's hull.
    cairo_rotate(cr, -0.3);
    std::vector<Pt> bowEdge = jagged({30, 70}, {10, -80}, 9, 16, 36);
    std::vector<Pt> bow(bowEdge);
    bow.push_back({170, -96});
    bow.push_back({300, -150});
    bow.push_back({262, -40});
    bow.push_back({170, 60});
    polygon(cr, bow);
    shade(cr, hull, 4);
    polygon(cr, bow);
    clipped(cr, [&] { planks(cr, 0, 320, -110, 80, -14); });
    torn(cr, bowEdge, 30);
    // This dark patch is the hole stove into the bow's side.
    smoothClosed(
        cr, {{128, -38}, {150, -52}, {176, -40}, {168, -20}, {184, -4}, {150, 6}, {134, -12}}, 0.3);
    flat(cr, hex(0x241A17), 3);
    porthole(cr, 220, -70);
    // A figurehead rail and a rope trailing from the prow.
    smoothOpen(cr, {{296, -148}, {312, -120}, {304, -80}, {318, -40}});
    inkLine(cr, 4, hex(0xE6C88A));
    cairo_restore(cr);

    // Loose planks fallen between the halves.
    for (auto [x, y, a] :
         {std::tuple{600.0, 612.0, 0.5}, {560.0, 630.0, -0.3}, {650.0, 640.0, 0.15}}) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        roundedRect(cr, -40, -7, 80, 14, 4);
        shade(cr, wood, 3);
        cairo_restore(cr);
    }
    // The sand covers the lower ends of both halves and the loose planks. The halves reach below y
    // 620, which is what makes them look half sunk.
    sandFloor(cr, 620, hex(0xD9C28A), 33);
    // The snapped-off top of the mast lies on the sand in front, its sail in rags.
    cairo_save(cr);
    cairo_translate(cr, 70, 700);
    cairo_rotate(cr, -0.2);
    smoothClosed(
        cr, {{40, 6}, {180, 6}, {172, 40}, {150, 30}, {128, 52}, {100, 34}, {70, 48}, {52, 30}},
        0.4);
    setColor(cr, hex(0xE2DCCA));
    // fill_preserve keeps the sail's path so that inkLine can outline it.
    cairo_fill_preserve(cr);
    inkLine(cr, 3);
    roundedRect(cr, -10, -9, 240, 18, 7);
    shade(cr, wood, 3);
    polygon(cr, {{226, -9}, {244, -16}, {236, -3}, {250, 4}, {228, 9}});
    flat(cr, wood, 3);
    cairo_restore(cr);
    // The weeds and the rock are drawn last, so they sit in front of the wreck.
    for (double x : {470.0, 700.0, 880.0}) weed(cr, x, 660, 120, 0.3, hex(0x3E9A5E), true, 14);
    rock(cr, 820, 690, 170, 70, hex(0x5F7488), 34);
}

void murkyWater(cairo_t* cr) {
    water(cr, 0, kScreenH, hex(0x7FA07A), hex(0x2A4234));
    Rng rng(41);
    // There are 18 pale, faint blobs, alpha 0.05 to 0.12, for cloudy water. The same rng carries
    // on into the fish below, so their placement depends on these draws.
    for (int i = 0; i < 18; ++i) {
        ellipse(cr, rng.range(0, kScreenW), rng.range(0, 600), rng.range(80, 220),
                rng.range(40, 100));
        setColor(cr, hex(0xB4C49A), rng.range(0.05, 0.12));
        cairo_fill(cr);
    }
    lightRays(cr, 500, 300, 500, 0.08, 42);
    specks(cr, 0, kScreenH, 220, hex(0xE8E4C0), 0.35, 43);
    for (int i = 0; i < 8; ++i) {
        // Each fish draws its facing from rng alongside its position and size.
        fishSilhouette(cr, rng.range(100, 900), rng.range(150, 450), rng.range(40, 90),
                       hex(0x3E5A46), 0.35, rng.next() < 0.5);
    }
    sandFloor(cr, 610, hex(0x8A8358), 44);
    rock(cr, 740, 650, 240, 90, hex(0x4E5A4A), 45);
    for (double x : {30.0, 90.0, 980.0}) weed(cr, x, 680, 170, 0.15, hex(0x5E7A3A), true, 18);
}

// Foreground frames: clear in the middle, plants and rocks along the edges.
void foregroundReef(cairo_t* cr) {
    // There is no water fill here; only the edges are painted.
    rock(cr, -60, 790, 300, 150, hex(0x7C8C9C), 51);
    rock(cr, 820, 790, 280, 170, hex(0x8494A4), 52);
    for (auto [x, h, c] : {std::tuple{40.0, 220.0, hex(0x44B35C)},
                           {110.0, 160.0, hex(0x35A04E)},
                           {930.0, 240.0, hex(0x44B35C)},
                           {990.0, 170.0, hex(0x35A04E)}}) {
        weed(cr, x, 780, h, 0.1, c, true, 24);
    }
}

void foregroundKelp(cairo_t* cr) {
    for (auto [x, h, lean] : {std::tuple{-10.0, 620.0, 0.15},
                              {40.0, 520.0, 0.1},
                              {90.0, 380.0, 0.2},
                              {1034.0, 640.0, -0.15},
                              {984.0, 500.0, -0.1},
                              {940.0, 360.0, -0.2}}) {
        // The left plants lean right and the right ones lean left, so both sides curve toward the
        // middle. The colour is picked by which half x falls in.
        weed(cr, x, 790, h, lean, x < 500 ? hex(0x3DAA5A) : hex(0x34A052), true, 34);
    }
}

void foregroundCoral(cairo_t* cr) {
    Rng rng(61);
    const Rgb palette[] = {hex(0xFF7F9E), hex(0xFFB03A), hex(0xB06FE0), hex(0x4FC9B0),
                           hex(0xFF6A4A)};
    // Tall pieces at the back, low ones in front, all along the bottom edge.
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 12; ++i) {
            const double x = i * 92 + rng.range(-20, 20) + row * 46;
            const double base = 760 + row * 10;
            const Rgb c = palette[(i + row * 2) % 5];
            switch ((i + row) % 4) {
                case 0:  // tube sponges
                    for (int k = 0; k < 3; ++k) {
                        const double h = rng.range(50, 100) - row * 20;
                        // Three tubes stand 18 px apart, each with a dark oval mouth near its top.
                        roundedRect(cr, x + k * 18 - 18, base - h, 16, h + 10, 8);
                        shade(cr, c, 3);
                        ellipse(cr, x + k * 18 - 10, base - h + 4, 5, 3);
                        flat(cr, darker(c, 0.4), 0);
                    }
                    break;
                case 1:  // a round brain coral
                    ellipse(cr, x, base - 10, rng.range(34, 48), rng.range(26, 34));
                    shade(cr, c, 3);
                    for (int k = 0; k < 3; ++k) {
                        // Three wavy grooves, 8 px apart, are stroked together over the coral.
                        smoothOpen(cr, {{x - 26, base - 20 + k * 8},
                                        {x - 8, base - 28 + k * 8},
                                        {x + 8, base - 16 + k * 8},
                                        {x + 26, base - 24 + k * 8}});
                    }
                    inkLine(cr, 1.8, darker(c, 0.3));
                    break;
                case 2:  // swaying weed
                    weed(cr, x, base + 10, rng.range(90, 150) - row * 30, rng.range(-0.3, 0.3), c,
                         true, 16);
                    weed(cr, x + 16, base + 10, rng.range(70, 120) - row * 30, rng.range(-0.3, 0.3),
                         darker(c, 0.1), true, 14);
                    break;
                default:  // a clump of pebbles
                    for (int k = 0; k < 3; ++k) {
                        // The pebbles alternate height by 8 px and alternate between two stone
                        // colours.
                        ellipse(cr, x + k * 22 - 22, base + 4 - (k % 2) * 8, 16, 11);
                        shade(cr, k % 2 ? hex(0x9AA6B4) : hex(0xC9B8A0), 2.6);
                    }
                    break;
            }
        }
    }
}

void foregroundWreck(cairo_t* cr) {
    const Rgb wood = hex(0x7A5A40);
    cairo_save(cr);
    cairo_translate(cr, 120, 700);
    cairo_rotate(cr, -0.25);
    // Three planks are stacked 34 px apart, with alternating shades so each reads as separate.
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, -160, -20 + i * 34, 330, 28, 8);
        shade(cr, i % 2 ? wood : darker(wood, 0.1), 3);
    }
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 900, 720);
    cairo_rotate(cr, 0.3);
    roundedRect(cr, -40, -220, 34, 300, 8);
    shade(cr, wood, 3);
    cairo_restore(cr);
    rock(cr, 760, 800, 300, 120, hex(0x6E7E8E), 71);
    for (double x : {20.0, 260.0, 1000.0}) weed(cr, x, 790, 200, 0.1, hex(0x3E9A5E), true, 20);
}

void foregroundMurk(cairo_t* cr) {
    // The gradient goes from transparent inside radius 300 to 0.55 alpha at 720, which darkens the
    // corners. paint covers the whole canvas.
    cairo_pattern_t* g = cairo_pattern_create_radial(512, 360, 300, 512, 384, 720);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.16, 0.25, 0.18, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.16, 0.25, 0.18, 0.55);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    rock(cr, -80, 800, 360, 160, hex(0x44503E), 81);
    rock(cr, 760, 800, 360, 140, hex(0x3E4A3A), 82);
    for (double x : {50.0, 980.0}) weed(cr, x, 790, 260, 0.1, hex(0x56703A), true, 26);
}

void homeBackdrop(cairo_t* cr) {
    water(cr, 0, kScreenH, hex(0x63D2F5), hex(0x1F72B8));
    lightRays(cr, 512, 420, 640, 0.25, 91);
    specks(cr, 0, 640, 60, kWhite, 0.35, 92);
    const Rgb far = hex(0x3A8CC6);
    Rng rng(93);
    // The left shoal passes false and the right one passes true, so the two groups face opposite
    // ways.
    for (int i = 0; i < 9; ++i) {
        fishSilhouette(cr, 80 + rng.range(0, 160), 420 + rng.range(-50, 50), rng.range(24, 36), far,
                       0.4, false);
        fishSilhouette(cr, 780 + rng.range(0, 160), 380 + rng.range(-50, 50), rng.range(24, 36),
                       far, 0.4, true);
    }
    sandFloor(cr, 650, hex(0xF6DA96), 94);
    // The coral foreground frame is painted straight into this backdrop, and the bubble columns go
    // on top of it.
    foregroundCoral(cr);
    bubbleColumn(cr, 120, 200, 640, 9, 95);
    bubbleColumn(cr, 905, 160, 620, 10, 96);
}

void promoBackdrop(cairo_t* cr) {
    water(cr, 0, kScreenH, hex(0x2F9BDA), hex(0x0E3A70));
    lightRays(cr, 512, 480, 700, 0.16, 101);
    specks(cr, 0, kScreenH, 90, kWhite, 0.3, 102);
    bubbleColumn(cr, 40, 100, 700, 10, 103);
    bubbleColumn(cr, 990, 60, 680, 10, 104);
}

void promoFooter(cairo_t* cr) {
    // There is a 90 px sand gradient band with an 8 px coloured strip along its top, followed by
    // 60 faint grains.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 90);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.86, 0.58);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.86, 0.70, 0.42);
    cairo_rectangle(cr, 0, 0, kScreenW, 90);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 0, 0, kScreenW, 8);
    setColor(cr, hex(0x0694B6));
    cairo_fill(cr);
    Rng rng(111);
    for (int i = 0; i < 60; ++i) {
        const double r = rng.range(1, 2.5);
        ellipse(cr, rng.range(0, kScreenW), rng.range(14, 88), r, r * 0.7);
        setColor(cr, hex(0xB08A50), 0.5);
        cairo_fill(cr);
    }
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 30);
    const char* text = "More fun from Corvane!";
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // The text is right-aligned so its advance ends 40 px from the right edge.
    cairo_move_to(cr, kScreenW - e.x_advance - 40, 60);
    cairo_text_path(cr, text);
    setColor(cr, kInk);
    // The dark 6 px stroke is drawn first and the white fill over it, so half the stroke shows as
    // an outline. stroke_preserve keeps the text path for the fill.
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

// Each painter draws on a fresh canvas, and take hands the finished surface back to the caller.
SurfacePtr paint(int w, int h, Painter painter) {
    Canvas canvas(w, h);
    painter(canvas.cr());
    return canvas.take();
}
}  // namespace

void writeBackgrounds(AssetWriter& out) {
    // Per AssetWriter::image, the ".jpg" ids become JPEG and the foreground frames become PNG
    // files.
    const std::pair<const char*, Painter> full[] = {
        {"assets/images/BG_1.jpg", seaBedWithFish},
        {"assets/images/BG_2.jpg", seaBedWithSeaweed},
        {"assets/images/BG_3.jpg", waves},
        {"assets/images/BG_4.jpg", shipwreck},
        {"assets/images/BG_5.jpg", murkyWater},
        {"assets/images/FG_1.png", foregroundReef},
        {"assets/images/FG_2.png", foregroundKelp},
        {"assets/images/FG_3.png", foregroundCoral},
        {"assets/images/FG_4.png", foregroundWreck},
        {"assets/images/FG_5.png", foregroundMurk},
        {"assets/images/homeScreen.jpg", homeBackdrop},
        {"assets/images/CrossPromo_BG.jpg", promoBackdrop},
    };
    for (const auto& [id, painter] : full) {
        SurfacePtr picture = paint(kScreenW, kScreenH, painter);
        out.image(id, picture.get());
    }
    // The footer is only 90 px tall, so it is painted outside the full-screen list.
    SurfacePtr footer = paint(kScreenW, 90, promoFooter);
    out.image("assets/images/CrossPromo_Footer.jpg", footer.get());
}

}  // namespace assetgen
