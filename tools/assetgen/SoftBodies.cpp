// Soft-bodied friends: the octopus waving its arms, the cuttlefish rippling its skirt, the
// jellyfish pulsing, and the three sea snails creeping along.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <cmath>

namespace assetgen {
namespace {
double pulse(double t) {
    return 0.5 - 0.5 * std::cos(2 * kPi * t);
}

// A tapering arm that starts at base heading along angle, bends by curl towards its tip.
std::vector<Pt> armLine(Pt base, double angle, double length, double curl, int steps = 16) {
    std::vector<Pt> pts{base};
    Pt p = base;
    for (int i = 1; i <= steps; ++i) {
        const double u = double(i) / steps;
        const double a = angle + curl * u * u;
        p = {p.x + std::cos(a) * length / steps, p.y + std::sin(a) * length / steps};
        pts.push_back(p);
    }
    return pts;
}

std::vector<double> taper(std::size_t n, double from, double to) {
    std::vector<double> w;
    for (std::size_t i = 0; i < n; ++i) w.push_back(from + (to - from) * double(i) / (n - 1));
    return w;
}

void octopus(cairo_t* cr, double t) {
    const Rgb purple = hex(0x9B5FD8), sucker = hex(0xF1C8FF);
    struct Arm {
        double x, angle, curl, length;
        bool back;
    };
    const Arm arms[] = {{70, 2.3, -2.4, 70, true},   {100, 0.85, 2.4, 70, true},
                        {62, 2.7, -2.8, 78, false},  {74, 2.0, -2.2, 74, false},
                        {86, 1.5, 2.0, 70, false},   {96, 1.1, 2.2, 74, false},
                        {108, 0.45, 2.8, 78, false}, {84, 1.75, -2.0, 66, false}};
    int i = 0;
    for (const Arm& a : arms) {
        const double wave = 0.35 * (std::sin(2 * kPi * t + i * 1.3) - std::sin(i * 1.3));
        auto line = armLine({a.x, 92}, a.angle + wave * 0.5, a.length, a.curl + wave);
        const Rgb c = a.back ? darker(purple, 0.2) : purple;
        tubePath(cr, line, taper(line.size(), 20, 5));
        shade(cr, c, 2.8);
        if (!a.back) {
            for (std::size_t k = 4; k + 2 < line.size(); k += 3) {
                const double r = 3.2 * (1 - double(k) / line.size()) + 1;
                ellipse(cr, line[k].x, line[k].y, r, r);
                flat(cr, sucker, 1.2);
            }
        }
        ++i;
    }
    smoothClosed(
        cr, {{84, 6}, {122, 22}, {132, 60}, {118, 94}, {84, 102}, {50, 94}, {36, 60}, {46, 22}},
        0.9);
    shade(cr, purple, 3.2);
    gloss(cr, 66, 28, 16, 8, -0.5, 0.4);
    spots(cr, 54, 116, 14, 44, 6, 2.5, 4.5, lighter(purple, 0.3), 4, 0.8);
    eye(cr, 68, 66, 13, 0, 0.1, (t >= 0.5 && t < 0.56) ? 1 : 0);
    eye(cr, 100, 66, 13, 0, 0.1, (t >= 0.5 && t < 0.56) ? 1 : 0);
    smile(cr, 84, 84, 14, 6, 2.6);
    blush(cr, 56, 84, 6);
    blush(cr, 112, 84, 6);
}

void cuttlefish(cairo_t* cr, double t) {
    const Rgb body = hex(0xD08E5E), stripe = hex(0x8A5536), skirt = hex(0xF1CB9E);
    const double glow = pulse(t);
    // Arms bunched in front.
    for (int i = 0; i < 5; ++i) {
        const double wave = 0.3 * (std::sin(2 * kPi * t + i) - std::sin(double(i)));
        auto line = armLine({46, 40.0 + i * 6}, kPi + (i - 2) * 0.2, 46 - std::abs(i - 2) * 5,
                            (i - 2) * 0.35 + wave);
        tubePath(cr, line, taper(line.size(), 13, 4));
        shade(cr, lighter(body, 0.1), 2.2);
    }
    // Rippling skirt fin around the mantle.
    std::vector<Pt> rim;
    for (int i = 0; i < 28; ++i) {
        const double a = 2 * kPi * i / 28;
        const double ripple = 3.5 * std::sin(6 * a - 2 * kPi * t) - 3.5 * std::sin(6 * a);
        const double r = 1.0 + (ripple + 8) / 30;
        rim.push_back({96 + std::cos(a) * 56 * r, 52 + std::sin(a) * 28 * r});
    }
    smoothClosed(cr, rim, 0.8);
    shade(cr, skirt, 2.6);
    const std::vector<Pt> mantle{{40, 46},  {60, 30},  {110, 26}, {150, 40},
                                 {154, 56}, {120, 74}, {64, 74},  {40, 62}};
    smoothClosed(cr, mantle, 0.8);
    shade(cr, body, 0);
    smoothClosed(cr, mantle, 0.8);
    clipped(cr, [&] {
        for (double x = 70; x < 156; x += 13) {
            smoothOpen(cr, {{x, 24}, {x + 4, 36}, {x - 2, 46}});
        }
        inkLine(cr, 4, mix(stripe, body, 0.5 * glow));
    });
    smoothClosed(cr, mantle, 0.8);
    inkLine(cr, 3);
    eye(cr, 52, 46, 11, -0.25, 0, 0);
    smile(cr, 38, 58, 8, 3, 2.2);
    blush(cr, 60, 62, 4.5);
}

void jellyfish(cairo_t* cr, double t) {
    const double p = pulse(t);
    const Rgb pink = hex(0xFF8FC8);
    const double squash = 1 - 0.12 * p, stretch = 1 + 0.12 * p;
    const double rimY = 70 + 6 * p;
    // Tentacles.
    for (int i = 0; i < 7; ++i) {
        const double x = 22 + i * 11 * squash + 33 * (1 - squash);
        auto line = sampleLine(12, [&](double u) {
            const double w =
                6 * u * (std::sin(2 * kPi * (t + u * 0.8) + i) - std::sin(i + 5.0 * u));
            return Pt{x + w + 6 * u * std::sin(i + 5.0 * u), rimY + u * (78 - 10 * p)};
        });
        smoothOpen(cr, line);
        inkLine(cr, 2.4, darker(pink, 0.25));
    }
    // Frilly arms in the middle.
    for (int i = 0; i < 3; ++i) {
        auto line = sampleLine(14, [&](double u) {
            const double w = 5 * u * (std::sin(2 * kPi * t + u * 6 + i) - std::sin(u * 6 + i));
            return Pt{44 + i * 11 + w + 4 * std::sin(u * 9 + i), rimY + u * (64 - 6 * p)};
        });
        tubePath(cr, line, taper(line.size(), 10, 4));
        shade(cr, hex(0xFFB8DD), 2);
    }
    // The bell.
    const double cx = 55, top = rimY - 60 * stretch;
    std::vector<Pt> bell{{cx - 46 * squash, rimY}};
    bell.push_back({cx - 44 * squash, rimY - 30 * stretch});
    bell.push_back({cx - 24 * squash, top + 6});
    bell.push_back({cx, top});
    bell.push_back({cx + 24 * squash, top + 6});
    bell.push_back({cx + 44 * squash, rimY - 30 * stretch});
    bell.push_back({cx + 46 * squash, rimY});
    for (int i = 5; i >= 1; --i) {
        const double x = cx - 46 * squash + i * 92 * squash / 6;
        bell.push_back({x, rimY + 6 - (i % 2) * 3});
    }
    smoothClosed(cr, bell, 0.8);
    shade(cr, pink, 3);
    gloss(cr, cx - 20, top + 18, 12, 6, -0.6, 0.5);
    eye(cr, cx - 14, rimY - 24, 8, 0, 0.1, 0);
    eye(cr, cx + 14, rimY - 24, 8, 0, 0.1, 0);
    smile(cr, cx, rimY - 12, 10, 4, 2.2);
    blush(cr, cx - 26, rimY - 14, 4.5);
    blush(cr, cx + 26, rimY - 14, 4.5);
}

void snail(cairo_t* cr, double t, Rgb shell) {
    const double p = pulse(t), s = swing(t);
    const Rgb body = hex(0xE4D2BC);
    const double reach = 7 * p;  // the head stretches forward, then the body catches up
    // Eye stalks.

    for (auto [bx, tx, ty] : {std::tuple{20.0, 10.0, 14.0}, {28.0, 30.0, 10.0}}) {
        smoothOpen(cr, {{bx - reach, 46}, {tx - reach - 2 * s, ty + 2 * s}});
        setColor(cr, kInk);
        cairo_set_line_width(cr, inkWidth(8));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        smoothOpen(cr, {{bx - reach, 46}, {tx - reach - 2 * s, ty + 2 * s}});
        setColor(cr, body);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    smoothClosed(cr,
                 {{8 - reach, 56},
                  {14 - reach, 42},
                  {34 - reach * 0.6, 40},
                  {60, 52},
                  {94, 60},
                  {98, 68},
                  {60, 70},
                  {14 - reach, 68}},
                 0.8);
    shade(cr, body, 3);
    eye(cr, 10 - reach - 2 * s, 12 + 2 * s, 6, -0.2, 0, 0);
    eye(cr, 30 - reach - 2 * s, 8 + 2 * s, 6, -0.2, 0, 0);
    smile(cr, 14 - reach, 56, 8, 3, 2.2);
    blush(cr, 24 - reach, 56, 3.5);
    // The spiral shell.
    const double sx = 62 - reach * 0.3, sy = 38;
    ellipse(cr, sx, sy, 28, 27);
    shade(cr, shell, 3);
    cairo_new_path(cr);
    for (double a = 0; a < 4.2 * kPi; a += 0.1) {
        const double r = 24 * (1 - a / (4.6 * kPi));
        const double x = sx + 2 + std::cos(a + kPi) * r, y = sy + 2 + std::sin(a + kPi) * r;
        if (a == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    inkLine(cr, 2.4, darker(shell, 0.45));
    gloss(cr, sx - 10, sy - 14, 9, 5, -0.5, 0.5);
}

void greenSnail(cairo_t* cr, double t) {
    snail(cr, t, hex(0x4FBF5F));
}
void redSnail(cairo_t* cr, double t) {
    snail(cr, t, hex(0xE5453A));
}
void yellowSnail(cairo_t* cr, double t) {
    snail(cr, t, hex(0xFFD23F));
}
}  // namespace

Creatures softBodies() {
    return {
        {"object_octopus", "", "icon_octopus.png", 170, 168, Facing::Left, 16, 16, octopus},
        {"object_cuttlefish", "", "icon_cuttlefish.png", 166, 104, Facing::Left, 12, 12,
         cuttlefish},
        {"object_jellyfish", "", "icon_jellyfish.png", 112, 160, Facing::Left, 16, 16, jellyfish},
        {"object_greenSnail", "", "icon_sea-snail1.png", 100, 74, Facing::Left, 12, 12, greenSnail},
        {"object_redSnail", "", "icon_sea-snail2.png", 100, 74, Facing::Left, 12, 12, redSnail},
        {"object_yellowSnail", "", "icon_sea-snail3.png", 100, 74, Facing::Left, 12, 12,
         yellowSnail},
    };
}

}  // namespace assetgen
