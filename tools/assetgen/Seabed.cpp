// Things that sit on the sea floor: starfish that wiggle and wink, shells and rocks.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <cmath>

namespace assetgen {
namespace {
void starfish(cairo_t* cr, double t, Rgb color) {
    const double s = swing(t);
    const double cx = 48, cy = 48;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, 0.12 * s);
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double wiggle =
            (i % 2 == 0) ? 3 * std::sin(2 * kPi * t + i) - 3 * std::sin(double(i)) : 0;
        const double r = (i % 2 == 0 ? 44 : 19) + wiggle;
        pts.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    smoothClosed(cr, pts, 0.55);
    shade(cr, color, 3);
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        for (double r = 24; r < 40; r += 7) {
            ellipse(cr, std::cos(a) * r, std::sin(a) * r, 2.2, 2.2);
            setColor(cr, lighter(color, 0.55));
            cairo_fill(cr);
        }
    }
    const bool wink = t >= 0.42 && t < 0.6;
    eye(cr, -8, -4, 7, 0, 0.1, 0);
    eye(cr, 8, -4, 7, 0, 0.1, wink ? 1 : 0);
    smile(cr, 0, 7, 10, 4, 2.4);
    blush(cr, -15, 6, 3.5);
    blush(cr, 15, 6, 3.5);
    cairo_restore(cr);
}

void redStarfish(cairo_t* cr, double t) {
    starfish(cr, t, hex(0xE8443A));
}
void purpleStarfish(cairo_t* cr, double t) {
    starfish(cr, t, hex(0x9A55D6));
}
void yellowStarfish(cairo_t* cr, double t) {
    starfish(cr, t, hex(0xFFC928));
}

void scallop(cairo_t* cr, double, Rgb color) {
    // Two little ears at the hinge, then the ribbed fan.
    polygon(cr, {{26, 58}, {14, 50}, {16, 64}, {26, 66}});
    shade(cr, darker(color, 0.1), 2.6);
    polygon(cr, {{44, 58}, {56, 50}, {54, 64}, {44, 66}});
    shade(cr, darker(color, 0.1), 2.6);
    std::vector<Pt> rim{{35, 66}};
    for (int i = 0; i <= 10; ++i) {
        const double a = kPi * (1.12 + 0.76 * i / 10.0);
        const double r = (i % 2 ? 52 : 55);
        rim.push_back({35 + std::cos(a) * r * 0.62, 66 + std::sin(a) * r});
    }
    smoothClosed(cr, rim, 0.5);
    shade(cr, color, 3);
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

void yellowShell(cairo_t* cr, double) {
    // A spiral whelk lying on its side.
    const Rgb y = hex(0xFFD24F);
    smoothClosed(cr, {{8, 40}, {20, 22}, {44, 12}, {66, 20}, {72, 36}, {60, 50}, {30, 54}}, 0.8);
    shade(cr, y, 3);
    for (double x : {54.0, 40.0, 26.0}) {
        smoothOpen(cr, {{x + 6, 16}, {x - 2, 30}, {x + 4, 50}});
    }
    inkLine(cr, 2, darker(y, 0.4));
    ellipse(cr, 60, 36, 9, 10);
    flat(cr, hex(0xFFB0A0), 2.4);
    gloss(cr, 34, 22, 10, 4, -0.3, 0.55);
}

void pinkShell(cairo_t* cr, double) {
    // A conch with a flared pink lip.
    const Rgb pink = hex(0xFF9CC0);
    polygon(cr, {{50, 8}, {44, 18}, {56, 16}});
    shade(cr, pink, 2.4);
    smoothClosed(cr, {{30, 66}, {14, 44}, {24, 22}, {42, 12}, {62, 18}, {66, 38}, {54, 62}}, 0.8);
    shade(cr, pink, 3);
    for (auto [x, y] : {std::pair{26.0, 24.0}, {38.0, 16.0}, {54.0, 18.0}, {16.0, 40.0}}) {
        polygon(cr, {{x - 4, y + 2}, {x, y - 8}, {x + 4, y + 2}});
        shade(cr, lighter(pink, 0.2), 2);
    }
    smoothClosed(cr, {{38, 58}, {30, 40}, {42, 26}, {56, 32}, {52, 54}}, 0.8);
    shade(cr, hex(0xFFE0EC), 2.4);
    gloss(cr, 28, 34, 6, 3, -0.9, 0.55);
}

void roundRock(cairo_t* cr, double) {
    const Rgb grey = hex(0x8E98A6);
    smoothClosed(cr, {{8, 110}, {14, 64}, {44, 26}, {92, 12}, {146, 26}, {180, 66}, {186, 110}},
                 0.8);
    shade(cr, grey, 3.4);
    spots(cr, 30, 170, 40, 100, 14, 2, 5, darker(grey, 0.2), 31, 0.6);
    smoothClosed(cr, {{40, 40}, {70, 22}, {110, 18}, {90, 30}, {60, 44}}, 0.9);
    setColor(cr, hex(0x6CC36A), 0.9);
    cairo_fill(cr);
    gloss(cr, 70, 36, 26, 8, -0.3, 0.35);
    smoothOpen(cr, {{120, 60}, {132, 76}, {126, 92}});
    inkLine(cr, 2, darker(grey, 0.35));
}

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
    return {
        {"object_redstarFish", "", "icon_starfish.png", 96, 96, Facing::Left, 12, 12, redStarfish},
        {"object_purpleStarfish", "", "icon_starfish2.png", 96, 96, Facing::Left, 12, 12,
         purpleStarfish},
        {"object_yellowStarfish", "", "icon_starfish3.png", 96, 96, Facing::Left, 12, 12,
         yellowStarfish},
        {"", "object_shell.png", "icon_shell.png", 72, 70, Facing::Left, 1, 12, blueShell},
        {"", "object_shell2.png", "icon_shell2.png", 80, 60, Facing::Left, 1, 12, yellowShell},
        {"", "object_shell3.png", "icon_shell3.png", 72, 70, Facing::Left, 1, 12, pinkShell},
        {"", "object_rock.png", "icon_rock.png", 194, 120, Facing::Left, 1, 12, roundRock},
        {"", "object_rock2.png", "icon_rock2.png", 156, 130, Facing::Left, 1, 12, rockPile},
    };
}

}  // namespace assetgen
