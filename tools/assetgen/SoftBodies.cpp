// Soft-bodied friends: the octopus waving its arms, the cuttlefish rippling its skirt, the
// jellyfish pulsing, and the three sea snails creeping along.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
// Rises smoothly from 0 at t=0 to 1 at t=0.5 and back to 0 at t=1, so it loops without a jump.
double pulse(double t) {
    return 0.5 - 0.5 * std::cos(2 * kPi * t);
}

// A tapering arm that starts at base heading along angle, bends by curl towards its tip.
std::vector<Pt> armLine(Pt base, double angle, double length, double curl, int steps = 16) {
    // Walks steps equal segments of length/steps, turning the heading by curl·u² so the bend
    // gathers near the tip; it returns steps+1 points. With steps 16 and length 70 each segment is
    // 4.375 long and the last heads along angle+curl.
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
    // A linear ramp whose first value is from and last is to; n is the number of points the tube
    // needs.
    for (std::size_t i = 0; i < n; ++i) w.push_back(from + (to - from) * double(i) / (n - 1));
    return w;
}

void octopus(cairo_t* cr, double t) {
    const Rgb purple = hex(0x9B5FD8), sucker = hex(0xF1C8FF);
    struct Arm {
        double x, angle, curl, length;
        bool back;
    };
    // All arms root at y=92 under the head. The two back arms come first in the array so the front
    // six are drawn over them.
    const Arm arms[] = {{70, 2.3, -2.4, 70, true},   {100, 0.85, 2.4, 70, true},
                        {62, 2.7, -2.8, 78, false},  {74, 2.0, -2.2, 74, false},
                        {86, 1.5, 2.0, 70, false},   {96, 1.1, 2.2, 74, false},
                        {108, 0.45, 2.8, 78, false}, {84, 1.75, -2.0, 66, false}};
    int i = 0;
    for (const Arm& a : arms) {
        // Subtracting sin(i·1.3) makes the wave zero at t=0 and t=1, so every arm starts and ends
        // the loop at rest; the angle gets half the wave and the curl all of it.
        const double wave = 0.35 * (std::sin(2 * kPi * t + i * 1.3) - std::sin(i * 1.3));
        auto line = armLine({a.x, 92}, a.angle + wave * 0.5, a.length, a.curl + wave);
        const Rgb c = a.back ? darker(purple, 0.2) : purple;
        tubePath(cr, line, taper(line.size(), 20, 5));
        shade(cr, c, 2.8);
        if (!a.back) {
            // Suckers go on every third point from 4 while two points remain beyond; with 17
            // points that is k=4, 7, 10 and 13, and the radius shrinks toward the tip, about 3.45
            // at k=4.
            for (std::size_t k = 4; k + 2 < line.size(); k += 3) {
                const double r = 3.2 * (1 - double(k) / line.size()) + 1;
                ellipse(cr, line[k].x, line[k].y, r, r);
                flat(cr, sucker, 1.2);
            }
        }
        ++i;
    }
    // The head is drawn after the arms so its lower edge at y=102 covers their roots at y=92.
    smoothClosed(
        cr, {{84, 6}, {122, 22}, {132, 60}, {118, 94}, {84, 102}, {50, 94}, {36, 60}, {46, 22}},
        0.9);
    shade(cr, purple, 3.2);
    gloss(cr, 66, 28, 16, 8, -0.5, 0.4);
    spots(cr, 54, 116, 14, 44, 6, 2.5, 4.5, lighter(purple, 0.3), 4, 0.8);
    // Both eyes blink together for t in [0.5, 0.56).
    eye(cr, 68, 66, 13, 0, 0.1, (t >= 0.5 && t < 0.56) ? 1 : 0);
    eye(cr, 100, 66, 13, 0, 0.1, (t >= 0.5 && t < 0.56) ? 1 : 0);
    smile(cr, 84, 84, 14, 6, 2.6);
    blush(cr, 56, 84, 6);
    blush(cr, 112, 84, 6);
}

// The cuttlefish's own eye: a golden eye with a W-shaped pupil.
void cuttleEye(cairo_t* cr, double x, double y, double r) {
    ellipse(cr, x, y, r, r * 0.92);
    flat(cr, hex(0xFFE9A8), std::max(1.5, r * 0.22));
    // Eight points trace a W, each placed as a fraction of r so the pupil scales with the eye.
    smoothClosed(cr,
                 {{x - r * 0.74, y - r * 0.36},
                  {x - r * 0.38, y + r * 0.56},
                  {x, y + r * 0.14},
                  {x + r * 0.38, y + r * 0.56},
                  {x + r * 0.74, y - r * 0.36},
                  {x + r * 0.32, y - r * 0.02},
                  {x, y - r * 0.42},
                  {x - r * 0.32, y - r * 0.02}},
                 0.45);
    setColor(cr, kInk);
    cairo_fill(cr);
    gloss(cr, x - r * 0.4, y - r * 0.5, r * 0.22, r * 0.17, 0, 0.95);
}

void cuttlefish(cairo_t* cr, double t) {
    const Rgb body = hex(0xE39A63), stripe = hex(0x6B3420), fin = hex(0xF7D9B0);
    const double bob = 2 * swing(t);
    // The bob shifts everything drawn afterwards, tentacles, fins, body and head alike.
    cairo_translate(cr, 0, bob);
    // A torpedo-shaped mantle: full at the front, narrowing to a rounded tip behind.
    const double x0 = 58, x1 = 178, cy = 50, ry = 27;
    auto half = [&](double x) {
        // Clamping u keeps x outside x0..x1 at the end values.
        const double u = std::clamp((x - x0) / (x1 - x0), 0.0, 1.0);
        // The sine runs from 0.12·pi at the front to pi at the back, so the front stays full and
        // the back closes to a point; at x0 the half-height is about 16.8 and at x1 it is 0.
        return ry * std::pow(std::sin(kPi * (0.12 + 0.88 * u)), 0.55) * (1.08 - 0.2 * u);
    };
    // Traces the top edge front to back (17 points), then the bottom edge back to front from i=15
    // to 1, leaving out the end points the top edge already holds. It is rebuilt before the fill,
    // the clip and the outline below.
    auto mantle = [&] {
        std::vector<Pt> pts;
        for (int i = 0; i <= 16; ++i) {
            const double x = x0 + (x1 - x0) * i / 16.0;
            pts.push_back({x, cy - half(x)});
        }
        for (int i = 15; i >= 1; --i) {
            const double x = x0 + (x1 - x0) * i / 16.0;
            pts.push_back({x, cy + half(x)});
        }
        smoothClosed(cr, pts, 0.8);
    };
    // Two tentacles reaching forward below the arms, with clubbed tips.
    for (int k = 0; k < 2; ++k) {
        const double sway = 0.2 * (std::sin(2 * kPi * t + k * 1.7) - std::sin(k * 1.7));
        auto line = armLine({46, 60.0 + k * 4}, kPi + 0.3 + k * 0.16 + sway, 52 - k * 6,
                            -0.6 + k * 0.3 + sway);
        // Tentacles are drawn first so the fins and body cover their roots.
        tubePath(cr, line, taper(line.size(), 6, 4.5));
        shade(cr, darker(body, 0.06), 2.2);
        const Pt tip = line.back();
        ellipse(cr, tip.x, tip.y, 7, 4.6, 0.1 + k * 0.3 + sway);
        shade(cr, lighter(body, 0.15), 2.2);
    }
    // The wavy side fin along the back and the belly, rippling from front to back.
    for (int side : {-1, 1}) {
        std::vector<Pt> strip;
        const int n = 30;
        for (int i = 0; i <= n; ++i) {
            const double u = double(i) / n, x = 66 + u * 108;
            // The phase u·6π - 2πt puts three waves along the fin and moves them toward the back
            // as t grows, returning to the same shape at t=1.
            const double ripple = 3.4 * std::sin(u * 6 * kPi - 2 * kPi * t);
            // The square root of sin(pi·u) pinches the fin to zero width at both ends.
            const double w = (9 + ripple) * std::pow(std::sin(kPi * u), 0.5);
            strip.push_back({x, cy + side * (half(x) + w)});
        }
        for (int i = n; i >= 0; --i) {
            const double x = 66 + double(i) / n * 108;
            // The inner edge runs 6 px inside the mantle edge so the mantle, painted next, hides
            // the join.
            strip.push_back({x, cy + side * (half(x) - 6)});
        }
        smoothClosed(cr, strip, 0.6);
        shade(cr, fin, 2.2);
    }
    mantle();
    // The body is filled here without its outline; the outline is stroked after the stripes so it
    // sits on top of them.
    shade(cr, body, 0);
    // Zebra stripes that darken and fade in a wave passing along the body.
    mantle();
    clipped(cr, [&] {
        for (int i = 0; i < 9; ++i) {
            const double x = 76 + i * 11.5;
            // flash peaks when t equals i/9, so the darkest stripe moves from front to back once
            // per loop.
            const double flash = 0.5 + 0.5 * std::cos(2 * kPi * (t - i / 9.0));
            smoothOpen(cr, {{x - 3, cy - 32}, {x + 3, cy - 18}, {x - 2, cy - 4}, {x + 3, cy + 10}});
            inkLine(cr, 5, mix(body, stripe, 0.45 + 0.55 * flash));
        }
        ellipse(cr, 120, cy + 27, 70, 11);
        setColor(cr, lighter(body, 0.5), 0.85);
        cairo_fill(cr);
    });
    mantle();
    inkLine(cr, 3);
    gloss(cr, 112, 31, 28, 5, -0.04, 0.35);
    // Eight short arms fanned out in front of the face, the far ones darker.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass draws even arms in a darker shade and the second the odd arms lighter,
        // over them; u spreads the eight from -0.5 to 0.5 across the face.
        for (int i = pass; i < 8; i += 2) {
            const double u = i / 7.0 - 0.5;
            const double wave = 0.45 * (std::sin(2 * kPi * t + i * 0.8) - std::sin(i * 0.8));
            auto line = armLine({50, 52 + u * 18}, kPi + u * 1.1, 40 - std::abs(u) * 12,
                                (i % 2 ? 0.8 : -0.8) * (0.4 + std::abs(u)) + wave, 10);
            tubePath(cr, line, taper(line.size(), 12, 4));
            shade(cr, pass == 0 ? darker(body, 0.1) : lighter(body, 0.12), 2.2);
        }
    }
    // The head.
    ellipse(cr, 58, 51, 20, 20);
    shade(cr, body, 3);
    cuttleEye(cr, 62, 45, 12.5);
    blush(cr, 70, 61, 4.5);
}

void jellyfish(cairo_t* cr, double t) {
    const double p = pulse(t);
    const Rgb pink = hex(0xFF8FC8);
    // As pulse rises the bell narrows by squash and lengthens by stretch, both by up to 12%, while
    // the rim drops by up to 6.
    const double squash = 1 - 0.12 * p, stretch = 1 + 0.12 * p;
    const double rimY = 70 + 6 * p;
    // Tentacles.
    for (int i = 0; i < 7; ++i) {
        // Spacing shrinks toward x=55: the middle tentacle (i=3) stays at 55 whatever squash is,
        // and at full pulse the first sits near 26 instead of 22.
        const double x = 22 + i * 11 * squash + 33 * (1 - squash);
        auto line = sampleLine(12, [&](double u) {
            const double w =
                6 * u * (std::sin(2 * kPi * (t + u * 0.8) + i) - std::sin(i + 5.0 * u));
            // Every offset grows with u, so each tentacle stays rooted at the rim and only its
            // lower part swings; the length shrinks from 78 to 68 at full pulse.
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
    // The bell runs from the left rim up over the crown to the right rim, then returns through
    // five scallop points below it.
    std::vector<Pt> bell{{cx - 46 * squash, rimY}};
    bell.push_back({cx - 44 * squash, rimY - 30 * stretch});
    bell.push_back({cx - 24 * squash, top + 6});
    bell.push_back({cx, top});
    bell.push_back({cx + 24 * squash, top + 6});
    bell.push_back({cx + 44 * squash, rimY - 30 * stretch});
    bell.push_back({cx + 46 * squash, rimY});
    for (int i = 5; i >= 1; --i) {
        const double x = cx - 46 * squash + i * 92 * squash / 6;
        // Odd i sits 3 below the rim and even i 6 below, which gives the frilled lower edge.
        bell.push_back({x, rimY + 6 - (i % 2) * 3});
    }
    smoothClosed(cr, bell, 0.8);
    shade(cr, pink, 3);
    gloss(cr, cx - 20, top + 18, 12, 6, -0.6, 0.5);
    // The face is placed from rimY so it rides with the bell as it pulses.
    eye(cr, cx - 14, rimY - 24, 8, 0, 0.1, 0);
    eye(cr, cx + 14, rimY - 24, 8, 0, 0.1, 0);
    smile(cr, cx, rimY - 12, 10, 4, 2.2);
    blush(cr, cx - 26, rimY - 14, 4.5);
    blush(cr, cx + 26, rimY - 14, 4.5);
}

void snail(cairo_t* cr, double t, Rgb shell) {
    const double p = pulse(t), s = swing(t);
    const Rgb body = hex(0xE4D2BC);
    // reach moves the head, face and eye stalks left by up to 7, the shell by 0.3 of that, and the
    // tail not at all, so the body stretches and contracts.
    const double reach = 7 * p;  // the head stretches forward, then the body catches up
    // Eye stalks.

    for (auto [bx, tx, ty] : {std::tuple{20.0, 10.0, 14.0}, {28.0, 30.0, 10.0}}) {
        // Each stalk is stroked twice on the same line: a wide ink stroke, then a narrower
        // body-colour stroke on top, leaving an inked outline.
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
    // The front points shift by the full reach, the point at x=34 by 0.6 of it, and the rear
    // points stay fixed.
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
    // Each eye sits 2 px above the end of its stalk and follows the same reach and swing offsets.
    eye(cr, 10 - reach - 2 * s, 12 + 2 * s, 6, -0.2, 0, 0);
    eye(cr, 30 - reach - 2 * s, 8 + 2 * s, 6, -0.2, 0, 0);
    smile(cr, 14 - reach, 56, 8, 3, 2.2);
    blush(cr, 24 - reach, 56, 3.5);
    // The spiral shell.
    const double sx = 62 - reach * 0.3, sy = 38;
    ellipse(cr, sx, sy, 28, 27);
    shade(cr, shell, 3);
    cairo_new_path(cr);
    // About 2.1 turns starting on the left (a+pi), with the radius shrinking from 24 to about 2.1
    // at the end; the first step, a=0, starts the path.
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

// The three snails differ only in shell colour.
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
    // The octopus and jellyfish carry 16 in both count fields, the rest 12.
    return {
        {"object_octopus", "", "icon_octopus.png", 170, 168, Facing::Left, 16, 16, octopus},
        {"object_cuttlefish", "", "icon_cuttlefish.png", 186, 100, Facing::Left, 12, 12,
         cuttlefish},
        {"object_jellyfish", "", "icon_jellyfish.png", 112, 160, Facing::Left, 16, 16, jellyfish},
        {"object_greenSnail", "", "icon_sea-snail1.png", 100, 74, Facing::Left, 12, 12, greenSnail},
        {"object_redSnail", "", "icon_sea-snail2.png", 100, 74, Facing::Left, 12, 12, redSnail},
        {"object_yellowSnail", "", "icon_sea-snail3.png", 100, 74, Facing::Left, 12, 12,
         yellowSnail},
    };
}

}  // namespace assetgen
