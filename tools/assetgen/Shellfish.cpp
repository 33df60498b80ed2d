// Crabs, the lobster and the prawn: claws that snap, legs that step, feelers that wave.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <cmath>

namespace assetgen {
namespace {
double pulse(double t) {
    return 0.5 - 0.5 * std::cos(2 * kPi * t);
}

// A pincer at tip pointing along angle, opened by open (radians).
void pincer(cairo_t* cr, Pt at, double angle, double size, double open, Rgb color) {
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_rotate(cr, angle);
    // Lower, fixed finger.
    smoothClosed(cr,
                 {{-size * 0.2, 0},
                  {size * 0.5, size * 0.05},
                  {size * 1.05, size * 0.02},
                  {size * 0.55, size * 0.32},
                  {-size * 0.1, size * 0.4}},
                 0.8);
    shade(cr, color, 2.6);
    // Upper finger swings open.
    cairo_save(cr);
    cairo_rotate(cr, -open);
    smoothClosed(cr,
                 {{-size * 0.2, 0},
                  {size * 0.5, -size * 0.05},
                  {size * 1.0, -size * 0.02},
                  {size * 0.55, -size * 0.36},
                  {-size * 0.1, -size * 0.42}},
                 0.8);
    shade(cr, color, 2.6);
    cairo_restore(cr);
    ellipse(cr, -size * 0.1, 0, size * 0.38, size * 0.36);
    shade(cr, color, 2.6);
    cairo_restore(cr);
}

void limb(cairo_t* cr, const std::vector<Pt>& pts, double width, Rgb color) {
    smoothOpen(cr, pts);
    setColor(cr, kInk);
    cairo_set_line_width(cr, inkWidth(width + 5));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    smoothOpen(cr, pts);
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void stalkEye(cairo_t* cr, Pt base, Pt top, double r, Rgb color) {
    limb(cr, {base, top}, 4, color);
    eye(cr, top.x, top.y, r, 0, 0.1, 0);
}

void crab(cairo_t* cr, double t) {
    const double s = swing(t), snap = std::pow(pulse(t * 2 > 1 ? t * 2 - 1 : t * 2), 1.5);
    const Rgb red = hex(0xE8452C);
    const double shift = 5 * s;  // a sideways step and back
    cairo_save(cr);
    cairo_translate(cr, shift, 0);
    // Legs, lifting in turn.
    for (int side : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            const double lift = (i % 2 == 0 ? 1 : -1) * side * 4 * s;
            const double bx = 70 + side * (26 + i * 6), by = 66 + i * 6;
            const double kx = 70 + side * (50 + i * 8), ky = 56 + i * 10 - std::max(0.0, lift);
            const double fx = 70 + side * (60 + i * 6), fy = 92 + i * 3 - std::max(0.0, lift) * 1.5;
            limb(cr, {{bx, by}, {kx, ky}, {fx, fy}}, 5, darker(red, 0.05));
        }
    }
    // Arms up to the claws.
    for (int side : {-1, 1}) {
        limb(cr, {{70 + side * 28.0, 56}, {70 + side * 44.0, 44}, {70 + side * 48.0, 30}}, 7, red);
    }
    stalkEye(cr, {60, 46}, {58, 24}, 9, red);
    stalkEye(cr, {80, 46}, {82, 24}, 9, red);
    ellipse(cr, 70, 62, 40, 25);
    shade(cr, red, 3.2);
    gloss(cr, 56, 50, 12, 5, -0.2, 0.35);
    smile(cr, 70, 68, 18, 6, 2.6);
    blush(cr, 50, 66, 5);
    blush(cr, 90, 66, 5);
    pincer(cr, {22, 28}, -kPi / 2 - 0.25, 24, 0.15 + 0.5 * snap, red);
    cairo_save(cr);
    cairo_translate(cr, 140, 0);
    cairo_scale(cr, -1, 1);
    pincer(cr, {22, 28}, -kPi / 2 - 0.25, 24, 0.15 + 0.5 * snap, red);
    cairo_restore(cr);
    cairo_restore(cr);
}

void hermitCrab(cairo_t* cr, double t) {
    const double p = pulse(t), s = swing(t);
    const Rgb shell = hex(0xF2A65A), crabRed = hex(0xE0553A);
    const double peek = -8 * p;
    // The crab, peeking out further in the middle of the animation.
    cairo_save(cr);
    cairo_translate(cr, peek, 0);
    for (int i = 0; i < 3; ++i) {
        const double lift = (i % 2 ? 3 : -3) * s;
        limb(cr, {{44.0 + i * 8, 80}, {30.0 + i * 10, 88 + lift}, {26.0 + i * 12, 100}}, 5,
             darker(crabRed, 0.05));
    }
    stalkEye(cr, {36, 60}, {26, 36 + 2 * s}, 8, crabRed);
    stalkEye(cr, {44, 60}, {44, 32 - 2 * s}, 8, crabRed);
    smoothClosed(cr, {{56, 56}, {34, 54}, {20, 66}, {26, 84}, {56, 86}}, 0.9);
    shade(cr, crabRed, 3);
    smile(cr, 28, 72, 10, 4, 2.4);
    blush(cr, 40, 74, 4);
    limb(cr, {{36, 80}, {20, 84}, {12, 76}}, 6, crabRed);
    pincer(cr, {12, 72}, -kPi / 2 - 0.6, 18, 0.15 + 0.45 * p, crabRed);
    cairo_restore(cr);
    // The borrowed spiral shell.
    smoothClosed(
        cr, {{50, 84}, {46, 50}, {66, 18}, {100, 14}, {120, 38}, {118, 72}, {96, 92}, {66, 94}},
        0.85);
    shade(cr, shell, 3.2);
    cairo_new_path(cr);
    for (double a = 0; a < 4.4 * kPi; a += 0.1) {
        const double r = 34 * (1 - a / (4.8 * kPi));
        const double x = 86 + std::cos(a) * r * 1.05, y = 52 + std::sin(a) * r;
        if (a == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    inkLine(cr, 2.6, darker(shell, 0.45));
    gloss(cr, 74, 30, 12, 6, -0.5, 0.5);
    spots(cr, 60, 116, 20, 88, 7, 2, 3.5, hex(0xFFE3B8), 9, 0.9);
}

// A lobster's big crusher claw: a swollen palm whose lower jaw is fixed and whose upper finger
// opens by open (radians). wrist is where it joins the arm; it points along angle.
void crusherClaw(cairo_t* cr, Pt wrist, double angle, double scale, double open, Rgb color) {
    cairo_save(cr);
    cairo_translate(cr, wrist.x, wrist.y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale, scale);
    // The upper finger, hinged at the top of the palm.
    cairo_save(cr);
    cairo_translate(cr, 46, -6);
    cairo_rotate(cr, -open);
    smoothClosed(cr, {{-4, -6}, {18, -9}, {36, -3}, {40, 2}, {20, 3}, {-2, 6}}, 0.8);
    shade(cr, color, 2.6);
    for (double x : {10.0, 20.0, 30.0}) {
        ellipse(cr, x, 3, 2.2, 2);
        flat(cr, lighter(color, 0.55), 1.2);
    }
    cairo_restore(cr);
    // The fixed lower jaw with knobbly teeth.
    smoothClosed(cr, {{40, -2}, {62, -2}, {84, 4}, {80, 10}, {60, 13}, {40, 12}}, 0.8);
    shade(cr, color, 2.6);
    for (double x : {52.0, 62.0, 72.0}) {
        ellipse(cr, x, -1, 2.4, 2.2);
        flat(cr, lighter(color, 0.55), 1.2);
    }
    // The swollen palm.
    smoothClosed(
        cr, {{0, -10}, {16, -21}, {40, -20}, {54, -9}, {56, 6}, {44, 16}, {18, 17}, {2, 10}}, 0.9);
    shade(cr, color, 3);
    gloss(cr, 24, -12, 12, 4, 0.05, 0.4);
    spots(cr, 10, 48, -14, 12, 5, 1.2, 2, darker(color, 0.3), 19, 0.6);
    cairo_restore(cr);
}

void lobster(cairo_t* cr, double t) {
    const double s = swing(t);
    // The claws snap in turn: the near one in the first half, the far one in the second.
    const double nearSnap = t < 0.5 ? std::sin(2 * kPi * t) : 0.0;
    const double farSnap = t >= 0.5 ? -std::sin(2 * kPi * t) : 0.0;
    const Rgb red = hex(0xD8382B), far = darker(red, 0.22);
    cairo_translate(cr, 18, 0);
    // Long feelers sweeping back over the body, waving.
    for (double k : {0.0, 1.0}) {
        smoothOpen(cr, {{106, 50},
                        {84 - k * 6, 22 - k * 4},
                        {110 + 6 * s, 4 + k * 2},
                        {170 + 10 * s * (1 + k), 6 + k * 10}});
        inkLine(cr, 2.4, darker(red, 0.3));
    }
    // The far claw, held forward and up, darker and behind.
    const Pt farWrist{78, 40 - 4 * farSnap};
    limb(cr, {{122, 58}, {100, 44}, farWrist}, 9, far);
    crusherClaw(cr, farWrist, kPi + 0.12, 0.86, 0.08 + 0.5 * farSnap, far);
    // Walking legs, stepping in turn.
    for (int i = 0; i < 4; ++i) {
        const double x = 132 + i * 16, lift = (i % 2 ? 3 : -3) * s;
        limb(cr, {{x, 76}, {x - 8, 90 + lift}, {x - 4, 104}}, 4, darker(red, 0.1));
    }
    // Tail segments curling a little and the tail fan flicking.
    for (int i = 4; i >= 0; --i) {
        const double x = 194 + i * 14, h = 20 - i * 1.8;
        const double y = 62 + i * 2 + (i > 1 ? (i - 1) * 2 * s : 0);
        roundedRect(cr, x - 4, y - h, 20, h * 2, 8);
        shade(cr, red, 2.8);
    }
    cairo_save(cr);
    cairo_translate(cr, 262, 72 + 8 * s);
    cairo_rotate(cr, 0.25 * s);
    for (double a : {-0.65, 0.0, 0.65}) {
        cairo_save(cr);
        cairo_rotate(cr, a);
        smoothClosed(cr, {{0, -5}, {20, -9}, {27, 0}, {20, 9}, {0, 5}}, 0.9);
        shade(cr, red, 2.4);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // The body shell with its pointed nose.
    polygon(cr, {{108, 50}, {88, 53}, {108, 58}});
    flat(cr, red, 2.2);
    smoothClosed(
        cr,
        {{104, 56}, {118, 40}, {160, 36}, {198, 44}, {202, 62}, {196, 80}, {150, 86}, {112, 78}},
        0.8);
    shade(cr, red, 3.2);
    gloss(cr, 150, 44, 26, 6, 0, 0.35);
    smoothOpen(cr, {{160, 40}, {156, 60}, {162, 82}});
    inkLine(cr, 2, darker(red, 0.35));
    stalkEye(cr, {118, 48}, {114, 30}, 10, red);
    smile(cr, 108, 66, 10, 3, 2.4);
    blush(cr, 122, 66, 4.5);
    // The near claw, held forward and low.
    const Pt nearWrist{82, 86 - 4 * nearSnap};
    limb(cr, {{126, 76}, {104, 96}, nearWrist}, 10, red);
    crusherClaw(cr, nearWrist, kPi - 0.08, 1.0, 0.08 + 0.55 * nearSnap, red);
}

void prawn(cairo_t* cr, double t) {
    // It paddles busily, flicks its tail under to dart back, and waves its feelers.
    const double s = swing(t), flick = std::pow(pulse(t), 2.0);
    const Rgb pink = hex(0xFF9C86);
    cairo_translate(cr, 10 * flick, -3 * flick);
    // Feelers sweeping wide.
    smoothOpen(cr, {{30, 50}, {16, 26}, {6 + 12 * s, 10 - 4 * s}, {-4 + 16 * s, 24 - 6 * s}});
    inkLine(cr, 2, darker(pink, 0.35));
    smoothOpen(cr, {{30, 52}, {18, 40}, {4 + 8 * s, 42 + 4 * s}, {-2 + 10 * s, 58 + 4 * s}});
    inkLine(cr, 2, darker(pink, 0.35));
    // Body arching from the head (left) over to the tail, curling further under as it flicks.
    auto centre = sampleLine(16, [&](double u) {
        const double a = (200 + (170 + 40 * flick) * u) * kPi / 180;
        const double r = 38 - 6 * flick * u;
        return Pt{74 + std::cos(a) * r, 72 + std::sin(a) * (36 - 6 * flick * u)};
    });
    std::vector<double> widths;
    for (std::size_t i = 0; i < centre.size(); ++i) {
        widths.push_back(30 - 18 * double(i) / (centre.size() - 1));
    }
    // Little swimming legs under the belly, paddling fast in a wave.
    for (int i = 0; i < 6; ++i) {
        const std::size_t k = std::size_t(2 + i * 2);
        const Pt c = centre[k], next = centre[k + 1];
        double dx = 74 - c.x, dy = 72 - c.y;
        const double d = std::hypot(dx, dy);
        dx /= d;
        dy /= d;
        double tx = next.x - c.x, ty = next.y - c.y;
        const double td = std::hypot(tx, ty);
        tx /= td;
        ty /= td;
        const double paddle = 6 * (std::sin(4 * kPi * t + i * 0.9) - std::sin(i * 0.9));
        const double reach = widths[k] / 2 + 12;
        cairo_move_to(cr, c.x + dx * widths[k] * 0.3, c.y + dy * widths[k] * 0.3);
        cairo_line_to(cr, c.x + dx * reach - tx * (4 + paddle),
                      c.y + dy * reach - ty * (4 + paddle));
    }
    inkLine(cr, 3, darker(pink, 0.25));
    cairo_save(cr);
    cairo_translate(cr, centre.back().x, centre.back().y);
    cairo_rotate(cr, 1.9 + 0.3 * s + 0.5 * flick);
    for (double a : {-0.5 - 0.2 * flick, 0.0, 0.5 + 0.2 * flick}) {
        cairo_save(cr);
        cairo_rotate(cr, a);
        smoothClosed(cr, {{0, -4}, {16, -6}, {20, 0}, {16, 6}, {0, 4}}, 0.9);
        shade(cr, pink, 2.2);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    tubePath(cr, centre, widths);
    shade(cr, pink, 3);
    for (std::size_t i = 4; i + 1 < centre.size(); i += 2) {
        const Pt a = centre[i - 1], b = centre[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
        const double w = widths[i] / 2 - 1;
        cairo_move_to(cr, centre[i].x - dy / d * w, centre[i].y + dx / d * w);
        cairo_line_to(cr, centre[i].x + dy / d * w, centre[i].y - dx / d * w);
    }
    inkLine(cr, 1.6, darker(pink, 0.3));
    gloss(cr, 66, 40, 14, 4, -0.2, 0.45);
    polygon(cr, {{30, 52}, {14, 50}, {30, 58}});
    flat(cr, pink, 2);
    eye(cr, 40, 50, 8, -0.2, 0, 0);
    blush(cr, 48, 62, 3.5);
}
}  // namespace

Creatures shellfish() {
    return {
        {"object_crab", "", "icon_crab.png", 140, 108, Facing::Left, 12, 12, crab},
        {"object_hermitcrab", "", "icon_hermitCrab.png", 126, 108, Facing::Left, 12, 12,
         hermitCrab},
        {"object_lobster", "", "icon_lobster.png", 300, 112, Facing::Left, 12, 12, lobster},
        {"object_prawn", "", "icon_prawn.png", 124, 104, Facing::Left, 12, 12, prawn},
    };
}

}  // namespace assetgen
