// The big swimmers: sharks, dolphins, the whale, the manta ray, the eel and the turtle.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <cmath>

namespace assetgen {
namespace {
// Eases from 0 at t = 0 up to 1 at t = 0.5 and back to 0 as t reaches 1, so a pose driven by it
// starts and ends at rest; t = 0.25 gives 0.5.
double pulse(double t) {
    return 0.5 - 0.5 * std::cos(2 * kPi * t);
}

// Lays white triangles, tip down, from x0 in steps of 1.6 × size while the left corner stays below
// x1, so the last tooth may reach past x1; for 22..62 with size 4.5 the corners fall at 22, 29.2,
// 36.4, 43.6, 50.8 and 58, giving six teeth.
void sharkTeeth(cairo_t* cr, double x0, double x1, double y, double size) {
    for (double x = x0; x < x1; x += size * 1.6) {
        polygon(cr, {{x, y}, {x + size, y}, {x + size / 2, y + size * 1.1}});
        flat(cr, kWhite, 1.2);
    }
}

// Paints back to front: dorsal fin, pelvic fin and tail first so the body covers their roots, then
// the body fill, a belly band clipped to the body, the outline, gills, mouth, eye and, last, the
// pectoral fin on top.
void greatWhite(cairo_t* cr, double t) {
    const double s = swing(t), p = pulse(t);
    const Rgb grey = hex(0x7E95B0), belly = hex(0xF3F6F9);
    FishBody b{.noseX = 6,
               .tailX = 268,
               .cy = 82,
               .halfH = 40,
               .fullness = 0.34,
               .pinch = 0.16,
               .noseY = -4,
               .bluntNose = 0.45,
               .bend = 9 * s};
    // The fin's base points sit a few pixels below the back line given by backAt at their x, so
    // the body filled afterwards covers the join.
    fin(cr, {{112, backAt(b, 112) + 6}, {134, 10}, {146, 8}, {170, backAt(b, 170) + 4}}, grey);
    fin(cr, {{206, bellyAt(b, 206) - 4}, {216, bellyAt(b, 216) + 10}, {226, bellyAt(b, 226) - 3}},
        grey);
    tail(cr, tailRoot(b), tailAngle(b) - 0.1, TailKind::Crescent, 62, 52, grey);
    // The body path is built again for each of its three uses: the fill, the clip for the belly
    // band and the outline.
    fishPath(cr, b);
    shade(cr, grey, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        // The belly edge's last two points move by half and by all of b.bend, so the pale
        // underside follows the tail as it swings; the shape then closes down to y = 160, below
        // the body, and the clip trims it to the body.
        smoothOpen(cr,
                   {{0, 92}, {60, 96}, {140, 92}, {220, 90 + b.bend * 0.5}, {280, 84 + b.bend}});
        cairo_line_to(cr, 280, 160);
        cairo_line_to(cr, 0, 160);
        cairo_close_path(cr);
        flat(cr, belly, 0);
    });
    fishPath(cr, b);
    inkLine(cr, 3.4);
    // Three gill slits, each a curve bowing 4 px toward the tail between y = 70 and 98, stroked
    // together by the single inkLine call after the loop.
    for (double x : {80.0, 88.0, 96.0}) {
        cairo_move_to(cr, x, 70);
        cairo_curve_to(cr, x + 4, 80, x + 4, 90, x, 98);
    }
    inkLine(cr, 2.2, darker(grey, 0.35));
    // A big friendly grin.
    const double open = 6 * p;
    // The lower lip drops by 6 × pulse: closed at t = 0 and 6 px open at t = 0.5, when its two
    // lower points sit at y 112 and 103.
    smoothClosed(cr, {{16, 92}, {40, 98}, {66, 94}, {44, 106 + open}, {22, 100 + open * 0.5}}, 0.9);
    flat(cr, hex(0x9C2B47), 2.6);
    // The teeth hang from y = 95, just under the upper lip, which runs between y 92 and 98.
    sharkTeeth(cr, 22, 62, 95, 4.5);
    eye(cr, 48, 66, 10, -0.25, 0, 0);
    blush(cr, 62, 88, 6);
    // The pectoral fin pivots on (104, 104) by 0.15 × swing radians; save and restore keep that
    // turn from reaching the caller's transform.
    cairo_save(cr);
    cairo_translate(cr, 104, 104);
    cairo_rotate(cr, 0.15 * s);
    smoothClosed(cr, {{-10, -4}, {10, 14}, {28, 40}, {32, 34}, {22, -2}}, 0.6);
    shade(cr, grey, 3);
    cairo_restore(cr);
}

// Layered like the great white, except that the hammer is painted after the body outline so it
// lies over the front of the body, spanning y 38 to 130 with an eye near each end at y 48 and 118.
void hammerhead(cairo_t* cr, double t) {
    const double s = swing(t);
    const Rgb grey = hex(0x8F93A8), belly = hex(0xEEEFF4);
    FishBody b{.noseX = 34,
               .tailX = 262,
               .cy = 84,
               .halfH = 32,
               .fullness = 0.3,
               .pinch = 0.16,
               .bluntNose = 0.8,
               .bend = 9 * s};
    fin(cr, {{116, backAt(b, 116) + 6}, {136, 8}, {148, 8}, {168, backAt(b, 168) + 4}}, grey);
    tail(cr, tailRoot(b), tailAngle(b) - 0.1, TailKind::Crescent, 58, 48, grey);
    fishPath(cr, b);
    shade(cr, grey, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        smoothOpen(cr, {{0, 94}, {80, 96}, {180, 92}, {270, 86 + b.bend}});
        cairo_line_to(cr, 270, 160);
        cairo_line_to(cr, 0, 160);
        cairo_close_path(cr);
        flat(cr, belly, 0);
    });
    fishPath(cr, b);
    inkLine(cr, 3.2);
    // The hammer: a wide head with an eye at each end.
    smoothClosed(
        cr, {{22, 40}, {38, 38}, {52, 60}, {54, 104}, {40, 130}, {24, 128}, {18, 104}, {16, 64}},
        0.8);
    shade(cr, grey, 3.2);
    eye(cr, 30, 48, 9, -0.3, -0.1, 0);
    eye(cr, 30, 118, 9, -0.3, 0.1, 0);
    smile(cr, 30, 92, 14, 4, 2.6);
    blush(cr, 44, 86, 5);
    for (double x : {84.0, 91.0, 98.0}) {
        cairo_move_to(cr, x, 72);
        cairo_curve_to(cr, x + 4, 80, x + 4, 90, x, 98);
    }
    inkLine(cr, 2, darker(grey, 0.35));
    paddleFin(cr, {100, 104}, 40, 16, 0.7 + 0.15 * s, grey, 3);
}

// Draws a dolphin in the two given colours; dolphin passes its blue top and pale belly. The beak
// is filled first, then covered in part by the body, then reused as a clip for its belly strip and
// outlined again over the body.
void dolphinShape(cairo_t* cr, double t, Rgb top, Rgb belly) {
    const double s = swing(t);
    FishBody b{.noseX = 30,
               .tailX = 228,
               .cy = 70,
               .halfH = 30,
               .fullness = 0.34,
               .pinch = 0.18,
               .noseY = 2,
               .bluntNose = 0.7,
               .bend = 14 * s};
    fin(cr, {{110, backAt(b, 110) + 6}, {128, 16}, {144, 12}, {150, backAt(b, 150) + 2}}, top);
    // Flukes.
    cairo_save(cr);
    const Pt root = tailRoot(b);
    cairo_translate(cr, root.x, root.y);
    // The flukes turn 1.4 times the tail angle, so they flick further than the body's own bend.
    cairo_rotate(cr, tailAngle(b) * 1.4);
    smoothClosed(cr, {{0, -6}, {30, -20}, {44, -14}, {30, 0}, {44, 14}, {30, 20}, {0, 6}}, 0.6);
    shade(cr, top, 3);
    cairo_restore(cr);
    // Beak.
    smoothClosed(cr, {{36, 66}, {10, 74}, {4, 80}, {14, 84}, {40, 80}}, 0.8);
    // Filled before the body, so the body's fill hides where the beak's base overlaps the head.
    shade(cr, top, 3);
    fishPath(cr, b);
    shade(cr, top, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        smoothOpen(cr,
                   {{20, 80}, {80, 84}, {150, 86}, {210, 76 + b.bend * 0.6}, {240, 70 + b.bend}});
        cairo_line_to(cr, 240, 140);
        cairo_line_to(cr, 20, 140);
        cairo_close_path(cr);
        flat(cr, belly, 0);
    });
    fishPath(cr, b);
    inkLine(cr, 3.2);
    // The beak path is used again as a clip so the strip from y 79 to 89 of it turns
    // belly-coloured, then a third time for its outline, which ends up over the body's front.
    smoothClosed(cr, {{36, 66}, {10, 74}, {4, 80}, {14, 84}, {40, 80}}, 0.8);
    clipped(cr, [&] {
        cairo_rectangle(cr, 0, 79, 40, 10);
        flat(cr, belly, 0);
    });
    smoothClosed(cr, {{36, 66}, {10, 74}, {4, 80}, {14, 84}, {40, 80}}, 0.8);
    inkLine(cr, 3);
    // The mouth line runs from near the beak tip back to (48, 74) on the head.
    smoothOpen(cr, {{8, 80}, {24, 81}, {40, 78}, {48, 74}});
    inkLine(cr, 2.4);
    eye(cr, 60, 62, 9, -0.25, 0, 0);
    blush(cr, 64, 78, 5);
    paddleFin(cr, {84, 88}, 34, 14, 0.75 + 0.2 * s, top, 3);
}

void dolphin(cairo_t* cr, double t) {
    dolphinShape(cr, t, hex(0x6E9FD0), hex(0xDFEBF6));
}

// A baby dolphin: a short round body, a big head with a big eye, a stubby beak and paler skin.
// It swims with a bouncy wiggle and a happy blink.
void dolphinCalf(cairo_t* cr, double t) {
    // The calf's bounce comes from swing called with a second argument of 2, scaled to 3 px.
    const double s = swing(t), bounce = 3 * swing(t, 2);
    const Rgb top = hex(0xA5CBEE), belly = hex(0xF3F8FD);
    // This shift is not undone inside the function, so it holds for every later step and the body,
    // fins and face all bob together.
    cairo_translate(cr, 0, bounce);
    FishBody b{.noseX = 20,
               .tailX = 124,
               .cy = 46,
               .halfH = 27,
               .fullness = 0.3,
               .pinch = 0.17,
               .noseY = 6,
               .bluntNose = 1.0,
               .bend = 10 * s};
    fin(cr, {{62, backAt(b, 62) + 5}, {72, 14}, {80, 14}, {86, backAt(b, 86) + 3}}, top);
    cairo_save(cr);
    const Pt root = tailRoot(b);
    cairo_translate(cr, root.x, root.y);
    // The calf's flukes turn 1.5 times the tail angle, more than the adult's 1.4.
    cairo_rotate(cr, tailAngle(b) * 1.5);
    smoothClosed(cr, {{0, -5}, {18, -15}, {28, -11}, {20, 0}, {28, 11}, {18, 15}, {0, 5}}, 0.6);
    shade(cr, top, 2.8);
    cairo_restore(cr);
    // A short, stubby beak.
    const std::vector<Pt> beak{{28, 51}, {10, 55}, {3, 60}, {9, 64}, {30, 62}};
    smoothClosed(cr, beak, 0.9);
    shade(cr, top, 2.8);
    fishPath(cr, b);
    shade(cr, top, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        smoothOpen(cr, {{10, 58}, {44, 62}, {90, 60}, {130, 48 + b.bend}});
        cairo_line_to(cr, 140, 100);
        cairo_line_to(cr, 10, 100);
        cairo_close_path(cr);
        flat(cr, belly, 0);
    });
    fishPath(cr, b);
    inkLine(cr, 3);
    smoothClosed(cr, beak, 0.9);
    clipped(cr, [&] {
        cairo_rectangle(cr, 0, 60, 32, 10);
        flat(cr, belly, 0);
    });
    smoothClosed(cr, beak, 0.9);
    inkLine(cr, 2.8);
    smoothOpen(cr, {{5, 60}, {18, 61}, {30, 58}, {36, 54}});
    inkLine(cr, 2.2);
    gloss(cr, 52, 28, 16, 5, -0.1, 0.4);
    // With the calf's 12 frames at t = k / 12, only k = 6 (t = 0.5) falls in [0.5, 0.58); k = 7
    // gives 0.583, so the blink lasts a single frame.
    eye(cr, 40, 42, 11, -0.2, 0, (t >= 0.5 && t < 0.58) ? 1 : 0);
    blush(cr, 48, 57, 5);
    paddleFin(cr, {56, 62}, 20, 11, 0.8 + 0.35 * s, top, 2.6);
}

// Layered as fin, flukes, body, pale belly with grooves and spots, outline, head knobs, mouth
// line, eye, and last the long flipper over the body.
void humpback(cairo_t* cr, double t) {
    const double s = swing(t);
    const Rgb slate = hex(0x40608C), pale = hex(0xD3DEEA);
    FishBody b{.noseX = 10,
               .tailX = 376,
               .cy = 96,
               .halfH = 60,
               .fullness = 0.27,
               .pinch = 0.12,
               .noseY = 12,
               .bluntNose = 0.55,
               .bend = 16 * s};
    // A small dorsal fin set far back at x 258 to 286, its tip only 12 px above the back line.
    fin(cr, {{258, backAt(b, 258) + 6}, {270, backAt(b, 270) - 12}, {286, backAt(b, 286) + 4}},
        slate);
    cairo_save(cr);
    const Pt root = tailRoot(b);
    cairo_translate(cr, root.x, root.y);
    // The flukes turn 1.3 times the tail angle around the tail root.
    cairo_rotate(cr, tailAngle(b) * 1.3);
    smoothClosed(
        cr, {{0, -8}, {40, -34}, {68, -38}, {52, -8}, {46, 0}, {52, 8}, {68, 38}, {40, 34}, {0, 8}},
        0.6);
    shade(cr, slate, 3.4);
    cairo_restore(cr);
    fishPath(cr, b);
    shade(cr, slate, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        smoothOpen(
            cr, {{0, 110}, {60, 122}, {160, 134}, {260, 122 + b.bend * 0.3}, {380, 100 + b.bend}});
        cairo_line_to(cr, 380, 220);
        cairo_line_to(cr, 0, 220);
        cairo_close_path(cr);
        flat(cr, pale, 0);
        // Throat grooves at y = 128, 136, …, 168, six lines each slanting down from (14, y − 12)
        // to (190, y + 6), stroked together in one grey-blue inkLine and cut to the body by the
        // clip.
        for (double y = 128; y < 170; y += 8) {
            smoothOpen(cr, {{14, y - 12}, {90, y}, {190, y + 6}});
        }
        inkLine(cr, 2, hex(0x8EA3BC));
        // Drawn inside the same clip, so the spots show only where they fall on the body.
        spots(cr, 30, 330, 40, 100, 8, 3, 6, lighter(slate, 0.25), 23, 0.7);
    });
    fishPath(cr, b);
    inkLine(cr, 3.6);
    // Four knobs along the head, each placed 8 px below the back line that backAt gives at its x,
    // so they follow the outline.
    for (double x : {20.0, 34.0, 50.0, 66.0}) {
        ellipse(cr, x, backAt(b, x) + 8, 3.5, 3.5);
        flat(cr, lighter(slate, 0.2), 1.6);
    }
    smoothOpen(cr, {{14, 110}, {60, 116}, {104, 112}});
    inkLine(cr, 3);
    eye(cr, 112, 96, 11, -0.25, 0, 0);
    blush(cr, 118, 118, 7);
    // The long white flipper.
    cairo_save(cr);
    cairo_translate(cr, 136, 130);
    // The flipper hangs from (136, 130) at 0.55 rad plus 0.2 × swing and is drawn last so it lies
    // over the body; its three pale bumps sit in the flipper's own rotated frame along its top
    // edge.
    cairo_rotate(cr, 0.55 + 0.2 * s);
    smoothClosed(cr, {{0, -12}, {50, -10}, {100, -8}, {146, 0}, {100, 10}, {50, 14}, {0, 14}}, 0.8);
    shade(cr, hex(0xE8EEF5), 3.2);
    for (double x : {40.0, 70.0, 100.0}) {
        ellipse(cr, x, -8, 3, 2.2);
        flat(cr, hex(0xC4D0DE), 1.2);
    }
    cairo_restore(cr);
}

// Every y in the body, head lobes and eyes mirrors about y = 86 (72 and 100, 48 and 124, the tips
// at 6 + lift and 166 − lift), so both wings beat together.
void mantaRay(cairo_t* cr, double t) {
    const double p = pulse(t);
    const Rgb navy = hex(0x2E3E6E), shoulder = hex(0xDDE6F2);
    const double lift = 26 * p;  // wing tips rise towards the body as they beat
    // At t = 0 the tips sit at (150, 6) and (150, 166); at t = 0.5 lift is 26 and they move to
    // (144, 32) and (144, 140).
    const Pt topTip{150 - 6 * p, 6 + lift}, bottomTip{150 - 6 * p, 166 - lift};
    // Whip tail.
    smoothOpen(cr, {{196, 86}, {240, 88}, {275, 82 + 6 * std::sin(2 * kPi * t)}, {300, 86}});
    // The same tail path is stroked twice, 6 wide in ink and then 2.5 wide in navy, leaving a navy
    // line with a dark rim; its third point bobs by up to 6 px with sin(2πt), and the body drawn
    // next covers its root.
    inkLine(cr, 6);
    smoothOpen(cr, {{196, 86}, {240, 88}, {275, 82 + 6 * std::sin(2 * kPi * t)}, {300, 86}});
    inkLine(cr, 2.5, navy);
    const std::vector<Pt> body{{40, 72},
                               {80, 48},
                               {120, 22 + lift * 0.5},
                               topTip,
                               {164, 30 + lift * 0.4},
                               {184, 62},
                               {204, 86},
                               {184, 110},
                               {164, 142 - lift * 0.4},
                               bottomTip,
                               {120, 150 - lift * 0.5},
                               {80, 124},
                               {40, 100}};
    smoothClosed(cr, body, 0.7);
    shade(cr, navy, 0);
    smoothClosed(cr, body, 0.7);
    // Two pale shoulder patches tilted by −0.4 and 0.4 rad, each shifted toward y = 86 by 0.3 ×
    // lift, clipped to the body so they cannot spill past its edge.
    clipped(cr, [&] {
        ellipse(cr, 120, 56 + lift * 0.3, 34, 12, -0.4);
        setColor(cr, shoulder, 0.8);
        cairo_fill(cr);
        ellipse(cr, 120, 116 - lift * 0.3, 34, 12, 0.4);
        setColor(cr, shoulder, 0.8);
        cairo_fill(cr);
    });
    smoothClosed(cr, body, 0.7);
    inkLine(cr, 3.2);
    // Head lobes and a wide smile.
    for (int side : {-1, 1}) {
        // side −1 gives the upper lobe and 1 the lower, mirrored about y = 86 and drawn after the
        // outline so they sit in front of the head.
        smoothClosed(cr,
                     {{46, 86.0 + side * 12},
                      {20, 86.0 + side * 16},
                      {14, 86.0 + side * 8},
                      {40, 86.0 + side * 4}},
                     0.9);
        shade(cr, navy, 2.8);
    }
    smile(cr, 36, 84, 14, 5, 2.6);
    eye(cr, 54, 66, 8, -0.3, -0.1, 0);
    eye(cr, 54, 106, 8, -0.3, 0.1, 0);
}

// The eel is a tube built from a sampled wavy centre line and a width for each sample; the ribbon
// fin, body fill, yellow belly, outline and face are drawn in that order, and sparks are added
// only in the middle of the cycle.
void electricEel(cairo_t* cr, double t) {
    const double p = pulse(t);
    const Rgb olive = hex(0x5E7C3A), belly = hex(0xF3B73A);
    const double phase = 2 * kPi * t;
    // x runs from 20 to 270 as u goes from 0 to 1, and the wave's amplitude grows from 6 at the
    // head to 20 at the tail; subtracting phase moves the crests toward the tail as t grows, and
    // at t = 1 the shape matches t = 0.
    auto centre = sampleLine(40, [&](double u) {
        const double x = 20 + u * 250;
        const double amp = 6 + 14 * u;
        return Pt{x, 48 + amp * std::sin(u * 2.2 * kPi - phase) - amp * std::sin(-0.0)};
    });
    // With u = i / (n − 1), the head widens as 26 + 40u below u = 0.1 (26 at the nose); beyond
    // that the body tapers as 30(1 − u) + 6, from 33 at u = 0.1 down to 6 at the tail tip.
    std::vector<double> widths;
    for (std::size_t i = 0; i < centre.size(); ++i) {
        const double u = double(i) / (centre.size() - 1);
        widths.push_back(u < 0.1 ? 26 + 40 * u : 30 * (1 - u) + 6);
    }
    // Ribbon fin along the belly.
    std::vector<Pt> finLine;
    std::vector<double> finW;
    // The fin starts at sample 8 to leave the head bare, runs 0.45 of the local width below the
    // centre line and narrows toward a width of 3 near the tail.
    for (std::size_t i = 8; i < centre.size(); ++i) {
        finLine.push_back({centre[i].x, centre[i].y + widths[i] * 0.45});
        finW.push_back(10 * (1 - double(i) / centre.size()) + 3);
    }
    // Filled before the body, so the body's fill covers the fin's upper part.
    tubePath(cr, finLine, finW);
    shade(cr, hex(0xE2913A), 2.4);
    tubePath(cr, centre, widths);
    shade(cr, olive, 0);
    tubePath(cr, centre, widths);
    // The belly shape follows points 0.12 of the local width below the centre line, then closes
    // through (280, 120) and (0, 120) under the body; the clip keeps only the part inside the
    // body.
    clipped(cr, [&] {
        std::vector<Pt> under;
        for (std::size_t i = 0; i < centre.size(); ++i) {
            under.push_back({centre[i].x, centre[i].y + widths[i] * 0.12});
        }
        under.push_back({280, 120});
        under.push_back({0, 120});
        polygon(cr, under);
        flat(cr, belly, 0);
    });
    tubePath(cr, centre, widths);
    inkLine(cr, 3);
    // The face is placed from centre[1].y so it rises and falls with the head's sway.
    eye(cr, 26, centre[1].y - 6, 8.5, -0.25, 0, 0);
    smile(cr, 14, centre[1].y + 6, 9, 3);
    blush(cr, 30, centre[1].y + 6, 4);
    // Sparks crackle around it in the middle of the animation.
    if (p > 0.25) {
        const double k = (p - 0.25) / 0.75;
        // dir is −1 for the three sparks above the body and 1 for the two below; each bolt starts
        // 8 px further out than y and zigzags h toward the body, so (70, 14) at full height spans
        // y = 6 to 40.
        for (auto [x, y, dir] : {std::tuple{70.0, 14.0, -1.0},
                                 {150.0, 10.0, -1.0},
                                 {230.0, 16.0, -1.0},
                                 {110.0, 84.0, 1.0},
                                 {196.0, 88.0, 1.0}}) {
            const double h = 26 * k;
            polygon(cr, {{x, y + dir * 8},
                         {x - 5, y - dir * h * 0.3},
                         {x + 1, y - dir * h * 0.2},
                         {x - 3, y - dir * h},
                         {x + 8, y - dir * h * 0.1},
                         {x + 2, y - dir * h * 0.2}});
            flat(cr, hex(0xFFF06A), 2);
        }
    }
}

void turtle(cairo_t* cr, double t) {
    const double s = swing(t);
    const Rgb shell = hex(0x3D9A52), plate = hex(0x7CC56A), skin = hex(0x9ECF6E);
    // Far-side flippers, darker and behind.
    paddleFin(cr, {90, 70}, 56, 22, -0.7 - 0.35 * s, darker(skin, 0.2), 3);
    paddleFin(cr, {166, 80}, 30, 14, 0.3 + 0.2 * s, darker(skin, 0.2), 2.6);
    // Head and neck.
    smoothClosed(
        cr, {{70, 62}, {48, 52}, {26, 48}, {10, 58}, {12, 72}, {30, 80}, {56, 80}, {74, 80}}, 0.9);
    shade(cr, skin, 3);
    eye(cr, 28, 58, 8.5, -0.25, 0, 0);
    smile(cr, 16, 70, 10, 3);
    blush(cr, 32, 70, 4);
    // Shell.
    const std::vector<Pt> dome{{50, 84}, {62, 44}, {100, 20}, {150, 22}, {184, 48}, {196, 84}};
    smoothClosed(cr, dome, 0.8);
    shade(cr, shell, 0);
    smoothClosed(cr, dome, 0.8);
    clipped(cr, [&] {
        // Each plate is a hexagon with corners at 30°, 90°, …, 330°, so it points up and down; it
        // is squashed to 0.8 of its height, rounded by smoothClosed, and clipped to the dome so
        // plates at the rim are cut by it.
        for (auto [x, y, r] : {std::tuple{90.0, 44.0, 18.0},
                               {126.0, 36.0, 20.0},
                               {162.0, 48.0, 18.0},
                               {108.0, 70.0, 16.0},
                               {146.0, 70.0, 16.0}}) {
            std::vector<Pt> hexPts;
            for (int i = 0; i < 6; ++i) {
                const double a = kPi / 6 + i * kPi / 3;
                hexPts.push_back({x + std::cos(a) * r, y + std::sin(a) * r * 0.8});
            }
            smoothClosed(cr, hexPts, 0.35);
            shade(cr, plate, 2);
        }
    });
    smoothClosed(cr, dome, 0.8);
    inkLine(cr, 3.2);
    // The pale band is painted after the dome's outline, over the dome's flat base at y = 84.
    roundedRect(cr, 46, 78, 154, 12, 6);
    shade(cr, hex(0xE8D58A), 3);
    // Near-side flippers paddle.
    paddleFin(cr, {82, 86}, 64, 24, 0.35 + 0.4 * s, skin, 3);
    paddleFin(cr, {178, 88}, 34, 16, 0.5 - 0.25 * s, skin, 2.8);
}
}  // namespace

// Fields follow Creature's order: sheet, image, icon, width, height, facing, frames, fps, draw,
// plus iconShare for the calf. Image is empty in every entry, so each yields a sprite sheet and an
// icon but no still; only the great white faces Right, so drawAt mirrors it; the calf's 0.62 share
// shrinks its icon.
Creatures bigSwimmers() {
    return {
        {"object_shark", "", "icon_great-white-shark.png", 340, 150, Facing::Right, 12, 12,
         greatWhite},
        {"object_hammerhead", "", "icon_hammerhead-shark.png", 330, 150, Facing::Left, 12, 12,
         hammerhead},
        {"object_dolphin", "", "icon_dolphin.png", 280, 140, Facing::Left, 12, 16, dolphin},
        {"object_dolphinCalf", "", "icon_dolphinCalf.png", 150, 90, Facing::Left, 12, 16,
         dolphinCalf, 0.62},
        {"object_humpBackWhale", "", "icon_humbackWhale.png", 450, 210, Facing::Left, 16, 12,
         humpback},
        {"object_mantaray", "", "icon_manta-ray.png", 300, 172, Facing::Left, 16, 16, mantaRay},
        {"object_eleceel", "", "icon_electric-eel.png", 285, 100, Facing::Left, 16, 16,
         electricEel},
        {"object_turtle", "", "icon_sea-turtle.png", 210, 130, Facing::Left, 12, 12, turtle},
    };
}

}  // namespace assetgen
