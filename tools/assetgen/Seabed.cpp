// Things that sit on the sea floor: starfish that wiggle and wink, shells and rocks.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <cmath>

namespace assetgen {
namespace {
// Draws around the centre (48,48) of its 96×96 frame, rotated by 0.12·swing(t) radians.
void starfish(cairo_t* cr, double t, Rgb color) {
    const double s = swing(t);
    const double cx = 48, cy = 48;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, 0.12 * s);
    std::vector<Pt> pts;
    // Ten points 36° apart starting straight up alternate between arm tips (even i, radius 44) and
    // notches between arms (odd i, radius 19).
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        // Subtracting 3·sin(i) makes the wiggle zero at t=0, and since sin(2π+i) equals sin(i) it
        // is zero again at t=1, so the loop meets its first frame; for i=2 at t=0 it is
        // 3sin(2)-3sin(2)=0.
        const double wiggle =
            (i % 2 == 0) ? 3 * std::sin(2 * kPi * t + i) - 3 * std::sin(double(i)) : 0;
        const double r = (i % 2 == 0 ? 44 : 19) + wiggle;
        pts.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    smoothClosed(cr, pts, 0.55);
    shade(cr, color, 3);
    // Three dots at radii 24, 31 and 38 run along each of the five arms, 72° apart.
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        for (double r = 24; r < 40; r += 7) {
            ellipse(cr, std::cos(a) * r, std::sin(a) * r, 2.2, 2.2);
            setColor(cr, lighter(color, 0.55));
            cairo_fill(cr);
        }
    }
    // The wink lasts for t in [0.42, 0.6) and closes only the right eye, through eye's last
    // argument.
    const bool wink = t >= 0.42 && t < 0.6;
    eye(cr, -8, -4, 7, 0, 0.1, 0);
    eye(cr, 8, -4, 7, 0, 0.1, wink ? 1 : 0);
    smile(cr, 0, 7, 10, 4, 2.4);
    blush(cr, -15, 6, 3.5);
    blush(cr, 15, 6, 3.5);
    cairo_restore(cr);
}

// The three starfish differ only in body colour.
void redStarfish(cairo_t* cr, double t) {
    starfish(cr, t, hex(0xE8443A));
}
void purpleStarfish(cairo_t* cr, double t) {
    starfish(cr, t, hex(0x9A55D6));
}
void yellowStarfish(cairo_t* cr, double t) {
    starfish(cr, t, hex(0xFFC928));
}

// The unnamed time argument keeps the signature of the other drawing functions; the scallop itself
// does not move.
void scallop(cairo_t* cr, double, Rgb color) {
    // Two little ears at the hinge, then the ribbed fan.
    polygon(cr, {{26, 58}, {14, 50}, {16, 64}, {26, 66}});
    // Both ears are painted before the fan so the fan covers their inner ends.
    shade(cr, darker(color, 0.1), 2.6);
    polygon(cr, {{44, 58}, {56, 50}, {54, 64}, {44, 66}});
    shade(cr, darker(color, 0.1), 2.6);
    // The rim starts at the hinge (35,66) and sweeps angles pi·1.12 to pi·1.88, the upper arc;
    // radius alternates 55 and 52 for the scalloped edge, and x is squeezed by 0.62 so the fan is
    // taller than wide.
    std::vector<Pt> rim{{35, 66}};
    for (int i = 0; i <= 10; ++i) {
        const double a = kPi * (1.12 + 0.76 * i / 10.0);
        const double r = (i % 2 ? 52 : 55);
        rim.push_back({35 + std::cos(a) * r * 0.62, 66 + std::sin(a) * r});
    }
    smoothClosed(cr, rim, 0.5);
    shade(cr, color, 3);
    // Nine ribs run from the hinge to radius 48, inside the rim, and one inkLine strokes them
    // together.
    for (int i = 1; i < 10; ++i) {
        const double a = kPi * (1.12 + 0.76 * i / 10.0);
        cairo_move_to(cr, 35, 64);
        cairo_line_to(cr, 35 + std::cos(a) * 48 * 0.62, 66 + std::sin(a) * 48);
    }
    inkLine(cr, 1.8, darker(color, 0.35));
    gloss(cr, 26, 26, 8, 4, -0.6, 0.5);
}

void blueShell(cairo_t* cr, double t) {
    scallop(cr, t, hex(0x4F90E6));
}

// A coiled shell's spire: whorls shrinking from the body whorl at base to the tip, each tucked
// under the one below it so the seams between them show.
void spire(cairo_t* cr, Pt base, Pt tip, double r0, int whorls, Rgb color, Rgb band) {
    const double dx = tip.x - base.x, dy = tip.y - base.y, len = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    // Whorls are drawn from the top (i=whorls) down, so each lower, larger one covers the seam of
    // the one above. s = i/(whorls+0.6) never reaches 1, so the tip point itself is never drawn;
    // with r0=26 and 4 whorls the radii run about 7.1 at the top to 23.6 at the bottom.
    for (int i = whorls; i >= 1; --i) {
        const double s = double(i) / (whorls + 0.6);
        const double r = r0 * std::pow(1 - s, 0.85) + 2.5;
        const Pt c{base.x + dx * s, base.y + dy * s};
        ellipse(cr, c.x, c.y, r * 0.78, r, angle);
        shade(cr, color, 2.4);
        // A coloured band winding round the whorl.
        cairo_save(cr);
        // The band arc is built in a unit-circle frame scaled to this whorl's ellipse.
        cairo_translate(cr, c.x, c.y);
        cairo_rotate(cr, angle);
        cairo_scale(cr, r * 0.78, r);
        cairo_new_path(cr);
        cairo_arc(cr, -0.15, 0, 0.62, kPi * 0.6, kPi * 1.4);
        // Restoring before the stroke keeps the path in place but stops the ellipse scaling from
        // distorting the line width.
        cairo_restore(cr);
        // The band is at least 1.6 wide, growing with r·0.22 on larger whorls.
        inkLine(cr, std::max(1.6, r * 0.22), band);
    }
    (void)len;
}

void yellowShell(cairo_t* cr, double) {
    // A whelk: a tall spire of whorls, a fat body whorl and a flared lip round its opening.
    const Rgb y = hex(0xFFD24F), band = hex(0xE88A2A);
    // The body whorl centre and the spire tip set the spire's axis from lower left to upper right.
    const Pt body{36, 50}, tip{84, 6};
    // The spout at the bottom of the opening.
    polygon(cr, {{20, 62}, {6, 76}, {14, 78}, {30, 66}});
    shade(cr, darker(y, 0.08), 2.4);
    // The spire is drawn before the body whorl so the body covers the spire's base.
    spire(cr, body, tip, 26, 4, y, band);
    ellipse(cr, body.x, body.y, 27, 24, -0.65);
    shade(cr, y, 3);
    // The body ellipse is built again here for clipped, which draws the two band arcs only inside
    // it.
    ellipse(cr, body.x, body.y, 27, 24, -0.65);
    clipped(cr, [&] {
        for (double r : {12.0, 21.0}) {
            cairo_new_path(cr);
            cairo_arc(cr, body.x + 10, body.y - 6, r, kPi * 0.15, kPi * 0.95);
            inkLine(cr, 3.2, band);
        }
    });
    // The opening and its flared lip.
    smoothClosed(cr, {{8, 40}, {22, 24}, {34, 34}, {34, 58}, {22, 70}, {6, 62}}, 0.9);
    shade(cr, hex(0xFFF2C8), 2.6);
    ellipse(cr, 22, 48, 8, 15, 0.35);
    // The diagonal gradient runs across the inner opening from (14,36) to (30,62); fill_preserve
    // keeps the ellipse for its ink outline.
    cairo_pattern_t* g = cairo_pattern_create_linear(14, 36, 30, 62);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.72, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.82, 0.42, 0.38);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    inkLine(cr, 2.2);
    gloss(cr, 46, 36, 9, 4, -0.65, 0.55);
    gloss(cr, 12, 44, 2.5, 6, 0.3, 0.6);
}

void pinkShell(cairo_t* cr, double) {
    // A queen conch from the side: a spire crowned with spikes and a big flared pink lip.
    const Rgb shell = hex(0xF7CFA2), pink = hex(0xFF8DB4), band = hex(0xD9925E);
    const Pt body{54, 52}, tip{92, 8};
    // Spikes on the shoulders of the whorls.
    for (auto [x, y, a] : {std::tuple{62.0, 20.0, -1.9},
                           {74.0, 12.0, -1.5},
                           {50.0, 28.0, -2.3},
                           {80.0, 28.0, -0.5},
                           {86.0, 4.0, -1.3},
                           {68.0, 36.0, -0.2}}) {
        // Each spike is a triangle with base corners 5 px out at a±1.5 rad and a tip 14 px out
        // along a; the spikes come before the spire so their bases are covered.
        polygon(cr, {{x + std::cos(a + 1.5) * 5, y + std::sin(a + 1.5) * 5},
                     {x + std::cos(a) * 14, y + std::sin(a) * 14},
                     {x + std::cos(a - 1.5) * 5, y + std::sin(a - 1.5) * 5}});
        shade(cr, lighter(shell, 0.25), 2.2);
    }
    spire(cr, body, tip, 24, 4, shell, band);
    ellipse(cr, body.x, body.y, 24, 30, -0.6);
    shade(cr, shell, 3);
    // Rebuilt for clipped so the two band arcs stay inside the body whorl.
    ellipse(cr, body.x, body.y, 24, 30, -0.6);
    clipped(cr, [&] {
        for (double r : {14.0, 24.0}) {
            cairo_new_path(cr);
            cairo_arc(cr, body.x + 8, body.y - 8, r, kPi * 0.05, kPi * 0.85);
            inkLine(cr, 3, band);
        }
    });
    // The flared lip, a broad pink wing along the opening, reaching up past the body.
    smoothClosed(cr,
                 {{44, 26},
                  {30, 2},
                  {12, 4},
                  {2, 28},
                  {4, 56},
                  {14, 78},
                  {34, 90},
                  {52, 86},
                  {46, 70},
                  {40, 48}},
                 0.8);
    // The lip is painted after the body so it overlaps the shell; the gradient runs from pale at
    // the top left to deeper pink at the bottom right.
    cairo_pattern_t* g = cairo_pattern_create_linear(6, 6, 46, 86);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.8, 0.88);
    cairo_pattern_add_color_stop_rgb(g, 0.55, pink.r, pink.g, pink.b);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.88, 0.4, 0.58);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    inkLine(cr, 3);
    // The deep opening along the lip's inner edge.
    smoothOpen(cr, {{42, 30}, {34, 50}, {38, 70}, {48, 84}});
    inkLine(cr, 5, hex(0xB8406A));
    gloss(cr, 16, 30, 5, 14, 0.15, 0.55);
}

void roundRock(cairo_t* cr, double) {
    const Rgb grey = hex(0x8E98A6);
    smoothClosed(cr, {{8, 110}, {14, 64}, {44, 26}, {92, 12}, {146, 26}, {180, 66}, {186, 110}},
                 0.8);
    shade(cr, grey, 3.4);
    // Darker spots are scattered over the rock body before the green patch and highlight are laid
    // on top.
    spots(cr, 30, 170, 40, 100, 14, 2, 5, darker(grey, 0.2), 31, 0.6);
    smoothClosed(cr, {{40, 40}, {70, 22}, {110, 18}, {90, 30}, {60, 44}}, 0.9);
    setColor(cr, hex(0x6CC36A), 0.9);
    cairo_fill(cr);
    gloss(cr, 70, 36, 26, 8, -0.3, 0.35);
    smoothOpen(cr, {{120, 60}, {132, 76}, {126, 92}});
    inkLine(cr, 2, darker(grey, 0.35));
}

// Three stones are painted back to front: slate on the left, brown on the right, then a lighter
// brown stone overlapping both on top.
void rockPile(cairo_t* cr, double) {
    const Rgb brown = hex(0xA88B6E), slate = hex(0x7F8C9C);
    smoothClosed(cr, {{4, 124}, {10, 86}, {40, 66}, {80, 70}, {98, 100}, {96, 124}}, 0.8);
    shade(cr, slate, 3.2);
    smoothClosed(cr, {{70, 124}, {76, 88}, {108, 70}, {140, 80}, {150, 124}}, 0.8);
    shade(cr, brown, 3.2);
    smoothClosed(cr, {{30, 74}, {38, 40}, {66, 22}, {98, 30}, {104, 62}, {80, 78}, {46, 80}}, 0.8);
    shade(cr, lighter(brown, 0.15), 3.2);
    gloss(cr, 56, 38, 14, 6, -0.4, 0.4);
    gloss(cr, 30, 86, 10, 4, -0.3, 0.3);
    spots(cr, 44, 96, 40, 70, 6, 1.5, 3, darker(brown, 0.3), 13, 0.6);
}
}  // namespace

Creatures seabed() {
    // The starfish, which change with t, carry 12 in the field where the still shells and rocks
    // carry 1; those still entries also leave the first name empty and give a filename in the
    // second.
    return {
        {"object_redstarFish", "", "icon_starfish.png", 96, 96, Facing::Left, 12, 12, redStarfish},
        {"object_purpleStarfish", "", "icon_starfish2.png", 96, 96, Facing::Left, 12, 12,
         purpleStarfish},
        {"object_yellowStarfish", "", "icon_starfish3.png", 96, 96, Facing::Left, 12, 12,
         yellowStarfish},
        {"", "object_shell.png", "icon_shell.png", 72, 70, Facing::Left, 1, 12, blueShell},
        {"", "object_shell2.png", "icon_shell2.png", 90, 80, Facing::Left, 1, 12, yellowShell},
        {"", "object_shell3.png", "icon_shell3.png", 100, 92, Facing::Left, 1, 12, pinkShell},
        {"", "object_rock.png", "icon_rock.png", 194, 120, Facing::Left, 1, 12, roundRock},
        {"", "object_rock2.png", "icon_rock2.png", 156, 130, Facing::Left, 1, 12, rockPile},
    };
}

}  // namespace assetgen
