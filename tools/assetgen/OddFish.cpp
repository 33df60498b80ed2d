// Fish with a trick of their own: a glowing lure, a sail, a sword-like bill, puffing up, lying
// flat, a whole shoal, and the upright seahorse.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <cmath>

namespace assetgen {
namespace {
double pulse(double t) {
    // A raised cosine over one cycle: t 0 gives 0, t 0.25 gives 0.5, t 0.5 gives 1, and t 1 gives
    // 0 again. Anything driven by it ends a cycle where it started.
    return 0.5 - 0.5 * std::cos(2 * kPi * t);
}  // 0 at rest, 1 half-way

void thickCurve(cairo_t* cr, const std::vector<Pt>& pts, double width, Rgb color) {
    // The path is built twice because each stroke uses it up. The ink pass goes first, with width
    // + 5 passed through inkWidth, and the colour pass goes on top. The round cap set for the ink
    // pass stays in effect for the colour pass.
    smoothOpen(cr, pts);
    setColor(cr, kInk);
    cairo_set_line_width(cr, inkWidth(width + 5));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    smoothOpen(cr, pts);
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void anglerfish(cairo_t* cr, double t) {
    const double s = swing(t), p = pulse(t);
    const Rgb body = hex(0x6A55A0), belly = hex(0xB7A6DA);
    FishBody b{.noseX = 14,
               .tailX = 122,
               .cy = 86,
               .halfH = 42,
               .fullness = 0.38,
               .pinch = 0.3,
               .noseY = -4,
               .bluntNose = 1.0,
               .bend = 5 * s};
    fin(cr,
        {{84, backAt(b, 84) + 6},
         {96, backAt(b, 96) - 10},
         {112, backAt(b, 112) - 6},
         {116, backAt(b, 116) + 4}},
        darker(body, 0.1));
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Fan, 28, 24, darker(body, 0.1));
    // The lure on its stalk, bobbing and glowing.
    const Pt bulb{14 + 2 * s, 22 + 5 * s};
    smoothOpen(cr, {{52, backAt(b, 52) + 2}, {48, 26}, {34, 12}, {bulb.x + 4, bulb.y - 6}});
    inkLine(cr, 3.2, hex(0x4A3A78));
    // A radial glow spans radius 2 to 22 around the bulb. Its centre alpha rises from 0.75 at rest
    // to 1 half-way through, and it fades to fully transparent at the rim.
    cairo_pattern_t* glow = cairo_pattern_create_radial(bulb.x, bulb.y, 2, bulb.x, bulb.y, 22);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.5, 0.75 + 0.25 * p);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.5, 0);
    cairo_set_source(cr, glow);
    // The disc has exactly the gradient's outer radius, so its edge is already transparent.
    cairo_arc(cr, bulb.x, bulb.y, 22, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    ellipse(cr, bulb.x, bulb.y, 7, 7);
    shade(cr, hex(0xFFE867), 2.2);
    fishPath(cr, b);
    shade(cr, body, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        ellipse(cr, 60, 134, 64, 34);
        setColor(cr, belly, 0.7);
        cairo_fill(cr);
        spots(cr, 40, 120, 50, 90, 9, 2, 4, lighter(body, 0.3), 11, 0.8);
    });
    fishPath(cr, b);
    inkLine(cr, 3.2);
    // A wide grin with a few soft teeth.
    const double open = 4 + 4 * p;
    smoothClosed(cr, {{10, 88}, {30, 92}, {52, 90}, {32, 100 + open}, {14, 96 + open * 0.5}}, 0.9);
    flat(cr, hex(0x8A1F3A), 2.6);
    for (double x : {18.0, 28.0, 38.0}) {
        polygon(cr, {{x - 3, 91}, {x + 3, 92}, {x, 97}});
        flat(cr, kWhite, 1.2);
    }
    eye(cr, 50, 66, 11, -0.25, 0, 0);
    blush(cr, 60, 86, 5);
    paddleFin(cr, {76, 98}, 22, 14, 0.6 + 0.35 * s, darker(body, 0.05));
}

void barracuda(cairo_t* cr, double t) {
    // It swims with a strong sweep of the tail, lunges forward and snaps its long jaw.
    const double s = swing(t), lunge = std::pow(pulse(t), 1.5);
    // sin at twice the cycle rate, clamped at zero. It is positive only for t in (0, 0.25) and
    // (0.5, 0.75), so the jaw opens twice per cycle and stays shut otherwise.
    const double snap = std::max(0.0, std::sin(2 * kPi * t * 2));
    const Rgb silver = hex(0xA9BCCE), dark = hex(0x4F6883);
    // Shifts the whole fish by 5 - 10·lunge: 5 px right at rest and 5 px left at full lunge.
    cairo_translate(cr, -10 * lunge + 5, 0);
    FishBody b{.noseX = 4,
               .tailX = 230,
               .cy = 40,
               .halfH = 17,
               .fullness = 0.45,
               .pinch = 0.36,
               .noseY = 2,
               .bluntNose = 0.0,
               .bend = 14 * s};
    fin(cr,
        {{96, backAt(b, 96) + 4},
         {104, backAt(b, 104) - 13},
         {118, backAt(b, 118) - 10},
         {122, backAt(b, 122) + 4}},
        dark);
    fin(cr,
        {{176, backAt(b, 176) + 4},
         {184, backAt(b, 184) - 10},
         {196, backAt(b, 196) - 6},
         {198, backAt(b, 198) + 4}},
        dark);
    fin(cr,
        {{178, bellyAt(b, 178) - 4},
         {188, bellyAt(b, 188) + 9},
         {200, bellyAt(b, 200) + 5},
         {200, bellyAt(b, 200) - 4}},
        dark);
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Fork, 34, 22, dark);
    fishPath(cr, b);
    shade(cr, silver, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        ellipse(cr, 120, 12, 130, 20);
        setColor(cr, dark, 0.8);
        cairo_fill(cr);
        // Dark bars every 16 px from x 60 to 204. Each is placed relative to the bent midline at
        // its x, so the bars sway with the body.
        for (double x = 60; x < 220; x += 16) {
            const double m = midlineAt(b, x);
            polygon(cr, {{x, m - 22}, {x + 6, m - 22}, {x + 12, m - 6}, {x + 6, m - 6}});
            setColor(cr, hex(0x2F435C), 0.7);
            cairo_fill(cr);
        }
    });
    fishPath(cr, b);
    inkLine(cr, 3);
    // The jutting lower jaw swings open on its hinge, showing a row of little teeth.
    smoothClosed(cr, {{8, 42}, {38, 42}, {40, 50}, {12, 47}}, 0.6);
    flat(cr, hex(0x8A1F3A), 2.2);
    // Four small teeth, at x 14, 20, 26 and 32.
    for (double x = 14; x < 34; x += 6) {
        polygon(cr, {{x, 42.5}, {x + 4, 42.8}, {x + 2, 39}});
        flat(cr, kWhite, 1);
    }
    // The lower jaw is drawn in a frame at its hinge (40, 44), so the rotation of up to -0.28 rad
    // when snap is 1 swings it about that point.
    cairo_save(cr);
    cairo_translate(cr, 40, 44);
    cairo_rotate(cr, -0.28 * snap);
    smoothClosed(cr, {{-36, -1}, {0, -2}, {2, 5}, {-30, 4}}, 0.6);
    shade(cr, silver, 2.4);
    cairo_restore(cr);
    eye(cr, 44, 34, 8.5, -0.25, 0, 0);
    blush(cr, 50, 44, 4);
    paddleFin(cr, {64, 46}, 20, 10, 0.45 + 0.3 * s, dark);
}

void sailfish(cairo_t* cr, double t) {
    const double s = swing(t), p = pulse(t);
    const Rgb blue = hex(0x2456B5), sail = hex(0x3F6FE0), belly = hex(0xDCE7F2);
    FishBody b{.noseX = 40,
               .tailX = 248,
               .cy = 112,
               .halfH = 22,
               .fullness = 0.38,
               .pinch = 0.3,
               .bluntNose = 0.25,
               .bend = 6 * s};
    // The sail rises a little higher half-way through.
    const double rise = 1.0 + 0.12 * p;
    // The sail starts and ends 4 px below the back, at x 72 and 204. Between them are seven peaks
    // at x 80 to 200. The tallest is the third at 70, and each step away loses 9, giving 52 at the
    // first and 34 at the last, all scaled by rise.
    std::vector<Pt> sailPts{{72, backAt(b, 72) + 4}};
    for (int i = 0; i <= 6; ++i) {
        const double x = 80 + i * 20;
        const double h = (70 - std::abs(i - 2) * 9) * rise;
        sailPts.push_back({x + 4, backAt(b, x) - h});
    }
    sailPts.push_back({204, backAt(b, 204) + 4});
    smoothClosed(cr, sailPts, 0.5);
    shade(cr, sail, 2.8);
    // Each rib runs from the back at a peak's x to 6 px below that peak. The peak is sailPts[i+1]
    // because element 0 is the front base point.
    for (int i = 0; i <= 6; ++i) {
        const double x = 80 + i * 20;
        cairo_move_to(cr, x, backAt(b, x));
        cairo_line_to(cr, sailPts[std::size_t(i) + 1].x, sailPts[std::size_t(i) + 1].y + 6);
    }
    inkLine(cr, 1.6, hex(0x1A3A80));
    spots(cr, 90, 190, backAt(b, 130) - 55 * rise, backAt(b, 130) - 12, 14, 2.5, 4, hex(0x1A2F70),
          5, 0.8);
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Crescent, 46, 38, blue);
    // The long bill.
    polygon(cr, {{44, 106}, {2, 112}, {44, 116}});
    shade(cr, hex(0x37428A), 2.4);
    fishPath(cr, b);
    shade(cr, blue, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        ellipse(cr, 150, 140, 130, 20);
        flat(cr, belly, 0);
        // Rows of light dots every 15 px along the body and every 6 px across it. They follow the
        // bent midline and are clipped to the body.
        for (double x = 90; x < 240; x += 15) {
            for (double y = -14; y < 10; y += 6) {
                ellipse(cr, x, midlineAt(b, x) + y, 1.8, 2.4);
                setColor(cr, hex(0x8FD3FF), 0.9);
                cairo_fill(cr);
            }
        }
    });
    fishPath(cr, b);
    inkLine(cr, 3);
    eye(cr, 64, 106, 9, -0.25, 0, 0);
    smile(cr, 50, 118, 8, 2.5, 2);
    blush(cr, 70, 118, 4);
    paddleFin(cr, {88, 122}, 26, 11, 0.5 + 0.3 * s, blue);
}

void sunfish(cairo_t* cr, double t) {
    // A big round silvery-blue fish that rows with its two tall fins, rocking as it goes.
    const double s = swing(t), p = pulse(t);
    const Rgb blue = hex(0x86AEE0), finBlue = hex(0x5E86C8), belly = hex(0xEEF4FC);
    FishBody b{.noseX = 10,
               .tailX = 168,
               .cy = 118,
               .halfH = 70,
               .fullness = 0.42,
               .pinch = 0.72,
               .bluntNose = 1.0};
    // Rotating about (100, 118) rocks the whole fish around a point near its middle instead of
    // around the canvas corner.
    cairo_translate(cr, 100, 118);
    cairo_rotate(cr, 0.07 * s);
    cairo_translate(cr, -100, -118);
    // Tall fins that row together, swinging wide.
    const double lean = 0.5 * s;
    // side -1 draws the upper fin and +1 the lower one. Each is anchored 56 px from cy, with its y
    // values multiplied by side, so the pair mirrors across the body and rotates in opposite
    // senses.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, 140, b.cy + side * 56);
        cairo_rotate(cr, side * lean);
        smoothClosed(cr, {{-16, 0}, {-8, side * 64.0}, {10, side * 74.0}, {20, 0}}, 0.8);
        shade(cr, finBlue, 3);
        cairo_move_to(cr, 0, side * 10.0);
        cairo_line_to(cr, 2, side * 60.0);
        inkLine(cr, 1.6, lighter(finBlue, 0.35));
        cairo_restore(cr);
    }
    // The frilly rounded back edge in place of a tail.
    std::vector<Pt> frill;
    // Nine points on a half ellipse, running from straight up (a = -π/2) to straight down. Odd
    // points stand 7 px further out, and every point wobbles 3 px with t, giving a scalloped edge.
    // The horizontal radius is only 24·r/60, so the frill is much narrower than it is tall.
    for (int i = 0; i <= 8; ++i) {
        const double a = -kPi / 2 + kPi * i / 8.0;
        const double r = 58 + (i % 2) * 7 + 3 * std::sin(2 * kPi * t + i);
        frill.push_back({158 + std::cos(a) * 24 * (r / 60), b.cy + std::sin(a) * r});
    }
    // Two points inside the body's outline close the frill back along x 150, so its inner edge
    // ends up beneath the body drawn next.
    frill.push_back({150, b.cy + 40});
    frill.push_back({150, b.cy - 40});
    smoothClosed(cr, frill, 0.7);
    shade(cr, finBlue, 3);
    fishPath(cr, b);
    shade(cr, blue, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        ellipse(cr, 80, 200, 96, 44);
        setColor(cr, belly, 0.9);
        cairo_fill(cr);
        spots(cr, 50, 150, 60, 160, 12, 4, 9, lighter(blue, 0.45), 3, 0.8);
        spots(cr, 60, 150, 70, 150, 6, 3, 5, hex(0xC9A8E8), 8, 0.7);
    });
    fishPath(cr, b);
    inkLine(cr, 3.2);
    gloss(cr, 62, 70, 30, 9, -0.3, 0.4);
    // A round mouth that opens and shuts.
    ellipse(cr, 16, 124, 5 + 2 * p, 5 + 3 * p);
    flat(cr, hex(0x8A3A4A), 2.4);
    // The last eye argument becomes 1 only while t is in [0.5, 0.56), a window of 0.06 of the
    // cycle starting half-way.
    eye(cr, 46, 104, 14, -0.25, 0, (t >= 0.5 && t < 0.56) ? 1 : 0);
    blush(cr, 54, 130, 7);
    paddleFin(cr, {72, 126}, 24, 15, 0.9 + 0.45 * s, finBlue);
}

void pufferfish(cairo_t* cr, double t) {
    // Raising pulse to 0.8 reaches the puffed shape sooner than pulse itself. Fully puffed, halfH
    // doubles from 26 to 50 and the nose and tail each push 4 px further out.
    const double p = std::pow(pulse(t), 0.8);
    const double s = swing(t);
    const Rgb yellow = hex(0xF4CF62), spot = hex(0x8A6428), belly = hex(0xFFF6DA);
    const double halfH = 26 + 24 * p;
    // The bend fades as the fish puffs: it is the full 3·s when p is 0 and nothing when fully
    // puffed.
    FishBody b{.noseX = 14 - 4 * p,
               .tailX = 98 + 4 * p,
               .cy = 70,
               .halfH = halfH,
               .fullness = 0.45,
               .pinch = 0.38 - 0.2 * p,
               .bluntNose = 0.9 + 0.1 * p,
               .bend = 3 * s * (1 - p)};
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Fan, 20, 14, darker(yellow, 0.1));
    // Spikes stand up as it puffs.
    const std::vector<Pt> outline = fishOutline(b);
    // Spike length runs from 2 to 10. The tip sits 1.6 times that away from the outline, so 3.2 to
    // 16 px.
    const double spike = 2 + 8 * p;
    const double cx = (b.noseX + b.tailX) / 2;
    // The first and last outline points are skipped. Each spike points away from the body centre
    // (cx, cy). Its base is 8 px wide, laid across that direction along n, which has length 4.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        if (i == 6 || i == 7) continue;  // not at the tail root
        const Pt q = outline[i];
        const double dx = q.x - cx, dy = q.y - b.cy, d = std::hypot(dx, dy);
        const Pt tip{q.x + dx / d * spike * 1.6, q.y + dy / d * spike * 1.6};
        const Pt n{-dy / d * 4, dx / d * 4};
        polygon(cr, {{q.x + n.x, q.y + n.y}, tip, {q.x - n.x, q.y - n.y}});
        flat(cr, hex(0xE9DFC0), 2);
    }
    fishPath(cr, b);
    shade(cr, yellow, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        ellipse(cr, cx, b.cy + halfH, halfH * 1.6, halfH * 0.75);
        flat(cr, belly, 0);
        spots(cr, b.noseX + 20, b.tailX, b.cy - halfH, b.cy + halfH * 0.2, 12, 2.5, 4.5, spot, 2,
              0.8);
    });
    fishPath(cr, b);
    inkLine(cr, 3);
    eye(cr, b.noseX + 24 + 4 * p, b.cy - 10 - 8 * p, 10 + 2 * p, -0.25, 0, 0);
    // Above p 0.3 the mouth is an open oval whose height grows with p; otherwise it is a smile.
    if (p > 0.3) {
        ellipse(cr, b.noseX + 8, b.cy + 6, 4, 4 * p + 1);
        flat(cr, hex(0x8A3A4A), 2.2);
    } else {
        smile(cr, b.noseX + 9, b.cy + 6, 8, 3);
    }
    blush(cr, b.noseX + 30, b.cy + 6 + 6 * p, 5);
    paddleFin(cr, {b.noseX + 40 + 6 * p, b.cy + 6}, 16, 10, 0.5 + 0.5 * s, darker(yellow, 0.05));
}

void plaice(cairo_t* cr, double t) {
    // A flatfish that lifts off the sand and glides: a wave runs down its frilly edge fin and
    // along its body, then it settles again.
    const double s = swing(t), lift = pulse(t);
    const Rgb brown = hex(0xB08A5A), spot = hex(0xFF7A2F), fringe = hex(0xC9A270);
    // Lifts the whole drawing by up to 10 px half-way through the cycle.
    cairo_translate(cr, 0, -10 * lift);
    // skirt is a larger outline (halfH 40 against the body's 30) used only to shape the edge fin
    // around b. Both share the same bend, so they sway together.
    FishBody skirt{.noseX = 4,
                   .tailX = 132,
                   .cy = 48,
                   .halfH = 40,
                   .fullness = 0.45,
                   .pinch = 0.25,
                   .bluntNose = 1.0,
                   .bend = 9 * s};
    FishBody b{.noseX = 10,
               .tailX = 128,
               .cy = 48,
               .halfH = 30,
               .fullness = 0.42,
               .pinch = 0.3,
               .bluntNose = 0.9,
               .bend = 9 * s};
    // The edge fin's outline, rippling in a wave that runs from head to tail.
    std::vector<Pt> edge;
    const int n = 36;
    // k from 0 to 35 walks the top edge from nose to tail, with u from 0 to 1. k from 36 to 71
    // walks the bottom edge from tail back to nose, so the points go round the outline in order.
    // For example, k 36 gives u = 35/35 = 1.
    for (int k = 0; k < 2 * n; ++k) {
        const bool top = k < n;
        const double u = top ? double(k) / (n - 1) : double(2 * n - 1 - k) / (n - 1);
        const double x = skirt.noseX + 4 + u * (skirt.tailX - skirt.noseX - 6);
        // The ripple is 2.5 wave cycles along the fin, moving with t and damped by sin(πu) to zero
        // at the nose and the tail. Top points move up and bottom points move down by the same
        // amount, so the fin widens and narrows evenly.
        const double ripple = 3.5 * std::sin(u * 5 * kPi - 2 * kPi * t) * std::sin(kPi * u);
        const double y = top ? backAt(skirt, x) - ripple : bellyAt(skirt, x) + ripple;
        edge.push_back({x, y});
    }
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Fan, 26, 20, fringe);
    smoothClosed(cr, edge, 0.9);
    shade(cr, fringe, 2.6);
    // The edge path is rebuilt so the fin rays below can be clipped to it.
    smoothClosed(cr, edge, 0.9);
    clipped(cr, [&] {
        for (double x = 12; x < 132; x += 7) {
            cairo_move_to(cr, x, midlineAt(b, x) - 50);
            cairo_line_to(cr, x, midlineAt(b, x) + 50);
        }
        setColor(cr, darker(fringe, 0.25), 0.5);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
    fishPath(cr, b);
    shade(cr, brown, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        for (auto [x, y] : {std::pair{48.0, 34.0},
                            {64.0, 58.0},
                            {78.0, 36.0},
                            {92.0, 56.0},
                            {104.0, 40.0},
                            {58.0, 44.0},
                            {116.0, 50.0},
                            {84.0, 48.0}}) {
            // Each spot moves by how far the bent midline has shifted from cy at its x, so the
            // spots ride the body's bend.
            ellipse(cr, x, y + (midlineAt(b, x) - b.cy), 5.5, 5);
            setColor(cr, spot);
            cairo_fill(cr);
        }
    });
    fishPath(cr, b);
    inkLine(cr, 3);
    eye(cr, 26, 36, 8, -0.2, -0.1, 0);
    eye(cr, 40, 28, 8, -0.2, -0.1, 0);
    smile(cr, 14, 54, 8, 3);
    blush(cr, 26, 53, 4);
}

void sardines(cairo_t* cr, double t) {
    const Rgb top = hex(0x3D6BA8), belly = hex(0xE1E9F1);
    struct Place {
        double x, y, phase;
    };
    const Place shoal[] = {{92, 22, 0.1},  {158, 14, 0.6},  {226, 30, 0.3}, {40, 52, 0.8},
                           {120, 56, 0.4}, {190, 60, 0.0},  {254, 70, 0.7}, {70, 92, 0.2},
                           {146, 98, 0.9}, {216, 104, 0.5}, {30, 116, 0.35}};
    for (const Place& f : shoal) {
        const double s = std::sin(2 * kPi * (t + f.phase));
        const double s0 = std::sin(2 * kPi * f.phase);
        // Each fish bobs by 3·(s - s0), where s0 is its value at t 0, so every fish starts at its
        // listed y whatever its phase. For example, phase 0.25 gives s0 = 1, and at t 0.5 that
        // fish is 6 px above its start.
        const double y = f.y + 3 * (s - s0);
        FishBody b{.noseX = f.x,
                   .tailX = f.x + 40,
                   .cy = y,
                   .halfH = 8.5,
                   .fullness = 0.35,
                   .pinch = 0.3,
                   .bluntNose = 0.3,
                   .bend = 3 * s};
        // Per fish the order is tail, light body, the dark back and dotted line clipped to the
        // body, outline, then eye, so each fish fully covers those drawn before it.
        tail(cr, tailRoot(b), tailAngle(b), TailKind::Fork, 13, 9, top, 2.2);
        fishPath(cr, b);
        shade(cr, belly, 0);
        fishPath(cr, b);
        clipped(cr, [&] {
            ellipse(cr, f.x + 22, y - 9, 26, 7);
            setColor(cr, top);
            cairo_fill(cr);
            for (double x = f.x + 14; x < f.x + 36; x += 6) {
                ellipse(cr, x, y - 1, 1.3, 1.3);
                setColor(cr, hex(0x20375F), 0.8);
                cairo_fill(cr);
            }
        });
        fishPath(cr, b);
        inkLine(cr, 2.2);
        eye(cr, f.x + 8, y - 1.5, 4, -0.25, 0, 0);
    }
}

void seahorse(cairo_t* cr, double t) {
    const double s = swing(t);
    const double bob = 2.5 * s;
    const Rgb gold = hex(0xFFA928);
    cairo_save(cr);
    // The bob translation lasts until the final cairo_restore. The back fin's own save and restore
    // nest inside it.
    cairo_translate(cr, 0, bob);
    // Curled tail.
    const double curl = 1.0 + 0.12 * s;
    thickCurve(
        cr,
        {{44, 62}, {48, 76}, {44, 88}, {34, 92}, {27, 86 - 2 * curl}, {31, 79}, {38, 81 + curl}}, 8,
        gold);
    // Back fin, fluttering.
    cairo_save(cr);
    cairo_translate(cr, 52, 48);
    cairo_rotate(cr, 0.25 * s);
    smoothClosed(cr, {{-2, -8}, {12, -10}, {14, 2}, {2, 8}}, 0.9);
    shade(cr, hex(0xFFE07A), 2.2);
    cairo_restore(cr);
    // Body and head as one shape.
    smoothClosed(cr,
                 {{40, 12},
                  {52, 18},
                  {54, 34},
                  {56, 48},
                  {52, 62},
                  {44, 68},
                  {34, 62},
                  {28, 48},
                  {32, 34},
                  {30, 28},
                  {22, 28},
                  {8, 30},
                  {6, 24},
                  {18, 20},
                  {28, 16}},
                 0.8);
    shade(cr, gold, 2.8);
    // Belly ridges.
    for (double y = 40; y < 64; y += 6) {
        cairo_move_to(cr, 31 + (y - 40) * 0.2, y);
        cairo_line_to(cr, 37, y + 1);
    }
    inkLine(cr, 1.6, darker(gold, 0.35));
    // Little crown.
    polygon(cr, {{36, 13}, {38, 4}, {42, 11}, {46, 5}, {46, 15}});
    shade(cr, hex(0xFFD35A), 2);
    eye(cr, 36, 23, 6.5, -0.3, 0, 0);
    blush(cr, 40, 32, 3.5);
    cairo_restore(cr);
}
}  // namespace

Creatures oddFish() {
    // The drawings use fixed coordinates, so each listed width and height has to leave room around
    // the shape its drawing function paints.
    return {
        {"object_anglerfish", "", "icon_angler-fish.png", 160, 140, Facing::Right, 12, 12,
         anglerfish},
        {"object_baracuda", "", "icon_baracuda.png", 270, 80, Facing::Left, 12, 12, barracuda},
        {"object_sailfish", "", "icon_sailFish.png", 300, 150, Facing::Left, 12, 12, sailfish},
        {"object_sunFish", "", "icon_sunfish.png", 200, 236, Facing::Left, 12, 12, sunfish},
        {"object_pufferfish", "", "icon_puffer-fish.png", 140, 140, Facing::Left, 16, 16,
         pufferfish},
        {"object_plaice", "", "icon_plaice.png", 165, 96, Facing::Left, 12, 12, plaice},
        {"object_sardines", "", "icon_sardine-shaol.png", 300, 130, Facing::Left, 12, 12, sardines},
        {"object_seahorse", "", "icon_sea-horse.png", 62, 100, Facing::Left, 12, 12, seahorse},
    };
}

}  // namespace assetgen
