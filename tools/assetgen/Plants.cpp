// Plants and plant-like animals: anemones, corals and seaweeds that sway in the current.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
// Returns evenly spaced values from from to to; taper(5, 11, 7) gives 11, 10, 9, 8, 7.
std::vector<double> taper(std::size_t n, double from, double to) {
    std::vector<double> w;
    for (std::size_t i = 0; i < n; ++i) w.push_back(from + (to - from) * double(i) / (n - 1));
    return w;
}

// A frond from base heading up at angle (radians from vertical), swaying with the current.
std::vector<Pt> frond(Pt base, double lean, double length, double sway, double wiggle = 0,
                      double phase = 0) {
    // The sway term grows with u², so the base stays put and the tip at u = 1 moves by the full
    // sway. wiggle adds a ripple scaled by u. The tip rises cos(lean)·length, so lean 0 and length
    // 46 put it 46 above the base.
    return sampleLine(16, [&](double u) {
        const double x = base.x + std::sin(lean) * length * u + sway * u * u +
                         wiggle * std::sin(u * 9 + phase) * u;
        return Pt{x, base.y - std::cos(lean) * length * u};
    });
}

void anemone(cairo_t* cr, double t, Rgb tentacle, Rgb column) {
    const double s = swing(t);
    const int n = 13;
    // Even tentacles are drawn first in a darker shade, then odd ones over them, so the crown
    // reads as a back row and a front row.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            if ((i % 2) != pass) continue;
            // u runs from −0.5 to 0.5, so the bases spread from x 38 to 82. The outer tentacles
            // lean ±1 radian and are 38 long, against 46 in the middle.
            const double u = double(i) / (n - 1) - 0.5;
            // The per-tentacle term subtracts its own value at t = 0, so sway is exactly 0 on the
            // first frame.
            const double sway = 10 * s + 4 * (std::sin(2 * kPi * t + i) - std::sin(double(i)));
            auto line = frond({60 + u * 44, 62}, u * 2.0, 46 - std::abs(u) * 16, sway, 2, i);
            tubePath(cr, line, taper(line.size(), 11, 7));
            shade(cr, pass == 0 ? darker(tentacle, 0.15) : tentacle, 2.4);
            ellipse(cr, line.back().x, line.back().y, 4.5, 4.5);
            flat(cr, lighter(tentacle, 0.5), 1.8);
        }
    }
    smoothClosed(cr, {{34, 62}, {86, 62}, {82, 90}, {90, 104}, {30, 104}, {38, 90}}, 0.7);
    shade(cr, column, 3);
    ellipse(cr, 60, 62, 27, 7);
    shade(cr, darker(column, 0.15), 2.6);
    spots(cr, 38, 82, 74, 98, 6, 1.5, 3, lighter(column, 0.4), 3);
}

void yellowAnemone(cairo_t* cr, double t) {
    anemone(cr, t, hex(0xFFD23A), hex(0xF29A3A));
}
void pinkAnemone(cairo_t* cr, double t) {
    anemone(cr, t, hex(0xFF7FB8), hex(0xB04C8C));
}

// A tiny polyp as a five-pointed flower, opened by open (0 shut to 1 wide).
void polyp(cairo_t* cr, Pt at, double r, double open, Rgb color) {
    // A nearly closed polyp is drawn as a dark dot of radius 0.3r instead of petals.
    if (open < 0.08) {
        ellipse(cr, at.x, at.y, r * 0.3, r * 0.3);
        setColor(cr, darker(color, 0.2));
        cairo_fill(cr);
        return;
    }
    std::vector<Pt> petals;
    for (int p = 0; p < 10; ++p) {
        const double a = p * kPi / 5 - kPi / 2;
        // Petal tips at r·open alternate with notches at 0.35 of that, so opening scales the whole
        // flower about its centre.
        const double pr = (p % 2 ? 0.35 : 1.0) * r * open;
        petals.push_back({at.x + std::cos(a) * pr, at.y + std::sin(a) * pr});
    }
    smoothClosed(cr, petals, 0.4);
    setColor(cr, color);
    cairo_fill(cr);
}

void fingerCoral(cairo_t* cr, double t) {
    const Rgb teal = hex(0x45B5C4), cap = hex(0xB8F0F2), rock = hex(0xA08C74);
    struct Finger {
        double x, lean, len;
        bool forked;
    };
    const Finger fingers[] = {{34, -0.55, 56, false}, {48, -0.28, 84, true}, {64, -0.05, 98, false},
                              {80, 0.22, 80, true},   {96, 0.5, 60, false},  {56, -0.15, 60, false},
                              {74, 0.1, 66, false}};
    int i = 0;
    for (const Finger& f : fingers) {
        // Each finger bends with the swell, the tall ones furthest.
        const double bend =
            15 * swing(t) * (f.len / 98) + 2 * (std::sin(2 * kPi * t + i) - std::sin(i));
        auto line = frond({f.x, 112}, f.lean, f.len, bend, 2.5, i * 1.7);
        std::vector<std::vector<Pt>> parts{line};
        if (f.forked) {
            // A fork leaves from point 9 of the finger. It leans 0.6 further out on the side the
            // finger already leans, with lean 0 counting as right, and takes 0.42 of the length
            // and half the bend.
            const Pt mid = line[9];
            parts.push_back(
                frond(mid, f.lean + (f.lean < 0 ? -0.6 : 0.6), f.len * 0.42, bend * 0.5));
        }
        for (const auto& part : parts) {
            // Knobbly fingers, thickest at the foot, with a swollen round tip.
            std::vector<double> widths;
            for (std::size_t k = 0; k < part.size(); ++k) {
                const double u = double(k) / (part.size() - 1);
                // Main fingers start at y = 112 and take base width 22, while a fork starting
                // above y = 100 takes 15. Width then falls by 6 along the part, with a ripple of
                // ±2.2.
                widths.push_back((part.front().y > 100 ? 22 : 15) - 6 * u +
                                 2.2 * std::sin(u * 17 + i));
            }
            tubePath(cr, part, widths);
            shade(cr, i % 2 ? teal : darker(teal, 0.1), 3);
            ellipse(cr, part.back().x, part.back().y, 9, 8.5);
            shade(cr, lighter(teal, 0.15), 3);
            ellipse(cr, part.back().x - 1, part.back().y - 2, 5, 3.5);
            setColor(cr, cap, 0.9);
            cairo_fill(cr);
            // Polyps that open into little stars in a wave running up the finger.
            for (std::size_t k = 3; k + 1 < part.size(); k += 3) {
                const double wave = std::sin(2 * kPi * t - double(k) * 0.35 + i);
                const double rest = std::sin(-double(k) * 0.35 + i);
                // wave − rest is zero at t = 0, so the resting opening is 0.5 + 0.2·rest. For k =
                // 3 and i = 0, rest ≈ −0.87 and the polyp starts about 0.33 open. The clamp keeps
                // open within [0, 1].
                const double open =
                    std::clamp(0.5 + 0.7 * (wave - rest) * 0.5 + 0.2 * rest, 0.0, 1.0);
                // Polyps alternate sides: k = 3 sits 3.5 to the right, k = 6 sits 3.5 to the left.
                polyp(cr, {part[k].x + ((k / 3) % 2 ? 3.5 : -3.5), part[k].y}, 5.5, open,
                      hex(0xFFF6D8));
            }
        }
        ++i;
    }
    // The rock they grow on.
    smoothClosed(cr, {{16, 124}, {22, 106}, {44, 100}, {70, 104}, {96, 98}, {116, 108}, {120, 124}},
                 0.8);
    shade(cr, rock, 3);
    gloss(cr, 46, 106, 14, 3, -0.1, 0.35);
    spots(cr, 30, 108, 110, 120, 6, 1.5, 2.5, darker(rock, 0.25), 8, 0.6);
}

// A ribbed stony cup, the hard skeleton a coral grows from: flared at the rim, narrowing into
// the branch below it; the fleshy collar of the coral spills over the rim.
void stonyCup(cairo_t* cr, double cx, double top, double w, double h, Rgb stone, Rgb flesh) {
    // The cup is w wide at the top, 0.64w at 0.45h and 0.4w at the bottom, all centred on cx.
    const std::vector<Pt> cup{
        {cx - w / 2, top},       {cx + w / 2, top},       {cx + w * 0.32, top + h * 0.45},
        {cx + w * 0.2, top + h}, {cx - w * 0.2, top + h}, {cx - w * 0.32, top + h * 0.45}};
    smoothClosed(cr, cup, 0.7);
    shade(cr, stone, 3);
    smoothClosed(cr, cup, 0.7);
    clipped(cr, [&] {
        for (int i = -3; i <= 3; ++i) {
            // Seven ribs start w/8 apart on the rim and pull toward cx, to 0.7 of their offset at
            // half height and 0.45 at the bottom, so they converge like the cup walls.
            const double x = cx + i * w / 8;
            smoothOpen(
                cr,
                {{x, top}, {cx + (x - cx) * 0.7, top + h * 0.5}, {cx + (x - cx) * 0.45, top + h}});
        }
        inkLine(cr, 2, darker(stone, 0.3));
    });
    // The collar overhangs the rim by 3 on each side and straddles the top edge, from 6 above it
    // to 7 below.
    smoothClosed(cr,
                 {{cx - w / 2 - 3, top + 2},
                  {cx - w / 4, top - 6},
                  {cx + w / 4, top - 6},
                  {cx + w / 2 + 3, top + 2},
                  {cx + w / 4, top + 7},
                  {cx - w / 4, top + 7}},
                 0.8);
    shade(cr, darker(flesh, 0.1), 2.4);
}

void torchCoral(cairo_t* cr, double t) {
    const Rgb tube = hex(0x6CC48A), tip = hex(0xE9FF7A), stone = hex(0xD9CDB8);
    struct Cup {
        double x, top, w;
    };
    const Cup cups[] = {{38, 84, 34}, {86, 76, 36}};
    // A branching stony trunk carrying the two cups.
    for (const Cup& c : cups) {
        smoothOpen(cr, {{62, 126}, {62, 116}, {c.x, c.top + 30}});
        inkLine(cr, 14);
        smoothOpen(cr, {{62, 126}, {62, 116}, {c.x, c.top + 30}});
        setColor(cr, darker(stone, 0.08));
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
    ellipse(cr, 62, 128, 26, 6);
    shade(cr, darker(stone, 0.15), 2.6);
    int n = 0;
    for (const Cup& c : cups) {
        for (int pass = 0; pass < 2; ++pass) {
            // Long fleshy tubes streaming up and sideways in the current, far ones first.
            for (int i = pass; i < 7; i += 2) {
                const double u = i / 6.0 - 0.5;
                // Both terms subtract their value at t = 0, so frame 0 is the resting pose.
                const double sway = 10 * (std::sin(2 * kPi * t - n * 0.4) - std::sin(-n * 0.4)) +
                                    4 * (std::sin(2 * kPi * t + i) - std::sin(double(i)));
                // Tubes lean from 0.15 − 0.55 to 0.15 + 0.55 radians. The fixed 10 added to sway
                // bends them all right even at rest. Length is 64 − 26|u| + 6(i % 3): tube 3 is 64
                // and tube 5 about 67.
                auto line = frond({c.x + u * c.w * 0.7, c.top}, 0.15 + u * 1.1,
                                  64 - std::abs(u) * 26 + (i % 3) * 6, 10 + sway, 3, i + n);
                tubePath(cr, line, taper(line.size(), 9, 7));
                shade(cr, pass == 0 ? darker(tube, 0.15) : tube, 2.2);
                // A round bulb on each tip, swelling and glowing in turn.
                const double glow = 0.5 - 0.5 * std::cos(2 * kPi * t + i * 0.9 + n);
                // The radius subtracts the glow at t = 0, so each bulb starts at 6.5 and swings by
                // up to 2.5 either way. The halo is 4 wider and vanishes as glow reaches 0.
                const double rest = 0.5 - 0.5 * std::cos(i * 0.9 + n);
                const Pt p = line.back();
                const double r = 6.5 + 2.5 * (glow - rest);
                ellipse(cr, p.x, p.y, r + 4, r + 4);
                setColor(cr, tip, 0.35 * glow);
                cairo_fill(cr);
                ellipse(cr, p.x, p.y, r, r * 0.92);
                shade(cr, mix(lighter(tube, 0.3), tip, 0.4 + 0.6 * glow), 2.2);
                gloss(cr, p.x - r * 0.3, p.y - r * 0.35, r * 0.3, r * 0.2, -0.4, 0.7);
            }
            // Drawing the cup between the passes puts tubes 0, 2, 4 and 6 behind its rim and tubes
            // 1, 3 and 5 in front.
            if (pass == 0) stonyCup(cr, c.x, c.top, c.w, 30, stone, tube);
        }
        ++n;
    }
}

// A recursive binary tree: depth 4 gives 31 segments and 16 tips. Each level turns −0.45 and +0.4,
// shrinks length by 0.72 and 0.7, and shrinks width by 0.72. Only the dark outline, width + 5
// boosted, is stroked here.
void branch(cairo_t* cr, Pt from, double angle, double len, double width, int depth, Rgb color,
            std::vector<Pt>& tips) {
    const Pt to{from.x + std::sin(angle) * len, from.y - std::cos(angle) * len};
    smoothOpen(cr, {from, to});
    setColor(cr, kInk);
    cairo_set_line_width(cr, inkWidth(width + 5));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (depth == 0) {
        tips.push_back(to);
        return;
    }
    branch(cr, to, angle - 0.45, len * 0.72, width * 0.72, depth - 1, color, tips);
    branch(cr, to, angle + 0.4, len * 0.7, width * 0.72, depth - 1, color, tips);
}

// Must repeat branch's angles and ratios exactly, or the coloured strokes drift off the outlines.
// Each level is 8% lighter than its parent.
void branchFill(cairo_t* cr, Pt from, double angle, double len, double width, int depth,
                Rgb color) {
    const Pt to{from.x + std::sin(angle) * len, from.y - std::cos(angle) * len};
    smoothOpen(cr, {from, to});
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (depth == 0) return;
    branchFill(cr, to, angle - 0.45, len * 0.72, width * 0.72, depth - 1, lighter(color, 0.08));
    branchFill(cr, to, angle + 0.4, len * 0.7, width * 0.72, depth - 1, lighter(color, 0.08));
}

void treeCoral(cairo_t* cr, double) {
    const Rgb pink = hex(0xFF6F91);
    std::vector<Pt> tips;
    // All outlines go down before any fill, so no outline is drawn over a joint where branches
    // meet.
    branch(cr, {66, 140}, 0.0, 44, 18, 4, pink, tips);
    branchFill(cr, {66, 140}, 0.0, 44, 18, 4, pink);
    for (const Pt& p : tips) {
        ellipse(cr, p.x, p.y, 5, 5);
        flat(cr, lighter(pink, 0.45), 2);
    }
}

// One twig of a sea fan and the twigs it forks into, as plain strokes.
void fanTwig(cairo_t* cr, Pt from, double angle, double len, double width, int depth, Rng& rng) {
    // The random bend only moves the midpoint; the endpoint follows the unbent angle. Draws happen
    // depth-first in a fixed order: bend, spread, the first child's length, then the whole first
    // subtree before the second child's length. One seed therefore always gives the same twigs.
    // Colour and line cap come from the caller.
    const double bend = rng.range(-0.15, 0.15);
    const Pt mid{from.x + std::sin(angle + bend) * len * 0.5,
                 from.y - std::cos(angle + bend) * len * 0.5};
    const Pt to{from.x + std::sin(angle) * len, from.y - std::cos(angle) * len};
    smoothOpen(cr, {from, mid, to});
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    if (depth == 0) return;
    const double spread = rng.range(0.28, 0.42);
    fanTwig(cr, to, angle - spread, len * rng.range(0.72, 0.86), width * 0.72, depth - 1, rng);
    fanTwig(cr, to, angle + spread, len * rng.range(0.72, 0.86), width * 0.72, depth - 1, rng);
}

void seaFan(cairo_t* cr, double) {
    // A flat lace fan, much wider than tall, on a thin trunk, leaning a little in the current.
    const Rgb purple = hex(0xB04FC8);
    const Pt root{88, 132}, fork{88, 118};
    // Rotates everything drawn afterwards by −0.05 radians about the root, which stays in place.
    cairo_translate(cr, root.x, root.y);
    cairo_rotate(cr, -0.05);
    cairo_translate(cr, -root.x, -root.y);
    Rng rng(57);
    std::vector<Pt> outline;
    // Fifteen points lie on the upper arc of an 84 by 66 ellipse around (88, 78), from 1.04π to
    // 1.96π, each radius jittered by ±6%. The six fixed points after them bring the bottom in to
    // the trunk.
    for (int i = 0; i <= 14; ++i) {
        const double a = kPi * (1.04 + 0.92 * i / 14.0);
        const double k = 1 + rng.range(-0.06, 0.06);
        outline.push_back({88 + std::cos(a) * 84 * k, 78 + std::sin(a) * 66 * k});
    }
    outline.push_back({150, 86});
    outline.push_back({116, 108});
    outline.push_back({96, 118});
    outline.push_back({80, 118});
    outline.push_back({60, 108});
    outline.push_back({26, 86});
    // Fills, clips and strokes each consume the path, so the fan is rebuilt before every use.
    auto fan = [&] { smoothClosed(cr, outline, 0.8); };
    // The trunk and its holdfast on the rock.
    ellipse(cr, root.x, root.y + 2, 14, 5);
    shade(cr, darker(purple, 0.35), 2.4);
    smoothOpen(cr, {root, {87, 126}, fork});
    inkLine(cr, 11);
    smoothOpen(cr, {root, {87, 126}, fork});
    setColor(cr, darker(purple, 0.15));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    fan();
    setColor(cr, lighter(purple, 0.45), 0.55);
    cairo_fill(cr);
    fan();
    clipped(cr, [&] {
        // The lace: a fine net between the twigs.
        for (double d = -240; d < 240; d += 9) {
            cairo_move_to(cr, 88 + d, 0);
            cairo_line_to(cr, 88 + d + 110, 130);
            cairo_move_to(cr, 88 + d, 0);
            cairo_line_to(cr, 88 + d - 110, 130);
        }
        setColor(cr, purple, 0.55);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        // Twigs forking out from the trunk to the rim.
        setColor(cr, darker(purple, 0.12));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // A separate generator keeps the twigs independent of how many draws the outline used.
        Rng twigs(58);
        for (double a : {-1.2, -0.72, -0.24, 0.24, 0.72, 1.2}) {
            // Twigs are shorter toward the sides: 38.1 long at ±0.24 and 30.4 at ±1.2.
            fanTwig(cr, fork, a, 40 - std::abs(a) * 8, 5, 3, twigs);
        }
    });
    fan();
    inkLine(cr, 3);
    gloss(cr, 52, 40, 18, 6, -0.5, 0.3);
}

void starCoral(cairo_t* cr, double) {
    // A round boulder of coral dotted with big star-shaped polyps, each in its own shallow cup.
    const Rgb dome = hex(0xB98E5A), star = hex(0xD4FF5A), heart = hex(0xFF7FA8);
    const std::vector<Pt> outline{{8, 96},   {12, 56},  {40, 22}, {76, 12},
                                  {112, 20}, {138, 50}, {144, 96}};
    smoothClosed(cr, outline, 0.8);
    shade(cr, dome, 3.2);
    smoothClosed(cr, outline, 0.8);
    clipped(cr, [&] {
        // Rows of stars, smaller towards the sides where the dome turns away.
        for (int row = 0; row < 3; ++row) {
            const double y = 36 + row * 24;
            for (int k = -3; k <= 3; ++k) {
                const double x = 76 + k * 27 + (row % 2) * 13.5;
                const double side = std::abs(x - 76) / 72;
                // The radius falls with the square of the distance from x = 76. The outermost star
                // on row 0, 81 off centre, gets 12·(1 − 0.3·1.27) ≈ 7.4.
                const double r = 12 * (1 - 0.3 * side * side);
                ellipse(cr, x, y + 1, r * 1.05, r * 0.95);
                setColor(cr, darker(dome, 0.28));
                cairo_fill(cr);
                std::vector<Pt> petals;
                for (int p = 0; p < 16; ++p) {
                    // Sixteen points alternating between 0.95r and 0.45r make eight arms. The
                    // angle offset by row and column keeps neighbouring stars from lining up, and
                    // y is squashed by 0.9.
                    const double a = p * kPi / 8 + row * 0.3 + k * 0.5;
                    const double pr = p % 2 ? r * 0.45 : r * 0.95;
                    petals.push_back({x + std::cos(a) * pr, y + std::sin(a) * pr * 0.9});
                }
                smoothClosed(cr, petals, 0.35);
                setColor(cr, star);
                cairo_fill_preserve(cr);
                setColor(cr, hex(0x5E8A2A));
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
                ellipse(cr, x, y, r * 0.3, r * 0.28);
                setColor(cr, heart);
                cairo_fill(cr);
            }
        }
    });
    smoothClosed(cr, outline, 0.8);
    inkLine(cr, 3.2);
    gloss(cr, 50, 26, 18, 5, -0.4, 0.35);
}

void kelp(cairo_t* cr, double t, Rgb color, int fronds, double height, bool bladders) {
    const double s = swing(t);
    for (int i = 0; i < fronds; ++i) {
        // A single frond would divide by zero here, so it gets u = 0 and stands centred.
        const double u = fronds == 1 ? 0 : double(i) / (fronds - 1) - 0.5;
        const double len = height * (1 - std::abs(u) * 0.4);
        auto line =
            frond({46 + u * 26, height + 10}, u * 0.5, len,
                  18 * s + 4 * (std::sin(2 * kPi * t + i * 2) - std::sin(i * 2.0)), 5, i * 2.0);
        std::vector<double> w;
        for (std::size_t k = 0; k < line.size(); ++k) {
            const double v = double(k) / (line.size() - 1);
            // Width is 8 + 16·sin(π·min(1, 1.15v)). It reaches 24 near v = 0.43 and is back to 8
            // from v ≈ 0.87 to the tip, where the min flattens it.
            w.push_back(6 + 16 * std::sin(kPi * std::min(1.0, v * 1.15)) + 2);
        }
        tubePath(cr, line, w);
        shade(cr, i % 2 ? color : darker(color, 0.12), 2.8);
        smoothOpen(cr, line);
        inkLine(cr, 1.4, darker(color, 0.35));
        if (bladders) {
            for (std::size_t k = 4; k < line.size(); k += 4) {
                ellipse(cr, line[k].x + 8, line[k].y, 5, 6);
                shade(cr, hex(0xC9A44A), 2);
            }
        }
    }
}

void seaweed1(cairo_t* cr, double t) {
    kelp(cr, t, hex(0x43B35A), 3, 190, false);
}
// Giant kelp: brown stalks with long golden blades, each hanging from a round float.
void kelpStalk(cairo_t* cr, double x, double height, double lean, int leaves, unsigned seed) {
    const Rgb stalk = hex(0x8A5A26), leaf = hex(0xC4A634), float_ = hex(0xF6C64A);
    const double base = 184;
    auto stem = sampleLine(20, [&](double u) {
        // The lean term grows with u², so the base stays at x and the top ends lean·height off;
        // for the first stalk that is −0.1 × 150 = −15. The seed shifts a 5-unit wobble.
        return Pt{x + lean * u * u * height + 5 * std::sin(u * 5.5 + seed) * u, base - height * u};
    });
    Rng rng(seed);
    struct Blade {
        Pt at;
        int side;
        std::vector<Pt> line;
    };
    std::vector<Blade> blades;
    for (int k = 0; k < leaves; ++k) {
        // Integer division spaces the leaves, with odd ones nudged up one point. Five leaves sit
        // at points 4, 8, 10, 14 and 16; six sit at 4, 7, 8, 11, 12 and 15. The min keeps the
        // index on the stem.
        const std::size_t idx = std::size_t(4 + k * (16 / leaves) + (k % 2));
        const Pt b = stem[std::min(idx, stem.size() - 1)];
        const int side = k % 2 ? -1 : 1;
        // Each leaf is 3 shorter than the one before it, then scaled by a seeded factor from 0.85
        // to 1.05.
        const double len = (56 - k * 3) * rng.range(0.85, 1.05);
        const Pt at{b.x + side * 7, b.y};
        // Blades stream upwards from their floats, curving out and back in.
        blades.push_back(
            {at, side, sampleLine(18, [&](double u) {
                 return Pt{at.x + side * len * (0.45 * std::sin(u * 2.4) + 0.05 * std::sin(u * 9)),
                           at.y - len * 0.95 * u};
             })});
    }
    auto drawBlade = [&](const Blade& b, Rgb color) {
        std::vector<double> w;
        for (std::size_t k = 0; k < b.line.size(); ++k) {
            const double u = double(k) / (b.line.size() - 1);
            // u^0.6 pulls the widest point down to u ≈ 0.31, where the width is 18 before the
            // ruffle. The fast sin(34u) term ruffles the edge by 1.6.
            w.push_back(3 + 15 * std::sin(kPi * std::pow(u, 0.6)) + 1.6 * std::sin(u * 34));
        }
        tubePath(cr, b.line, w);
        shade(cr, color, 2.6);
        smoothOpen(cr, b.line);
        inkLine(cr, 1.4, darker(leaf, 0.4));
    };
    // Left blades go behind the stalk and right blades in front; every float is drawn last, over
    // both.
    for (const Blade& b : blades) {
        if (b.side < 0) drawBlade(b, darker(leaf, 0.15));
    }
    // The stalk keeps its colour when the outlines thicken for a small picture.
    const double boost = inkWidth(1.0);
    smoothOpen(cr, stem);
    inkLine(cr, 10);
    smoothOpen(cr, stem);
    setColor(cr, stalk);
    cairo_set_line_width(cr, 6 * boost);
    cairo_stroke(cr);
    for (const Blade& b : blades) {
        if (b.side > 0) drawBlade(b, leaf);
    }
    for (const Blade& b : blades) {
        ellipse(cr, b.at.x, b.at.y, 6.5, 6);
        shade(cr, float_, 2.4);
        gloss(cr, b.at.x - 2, b.at.y - 2, 2.4, 1.6, 0, 0.85);
    }
    smoothClosed(cr, {{x - 14, base + 4}, {x - 6, base - 6}, {x + 6, base - 6}, {x + 14, base + 4}},
                 0.7);
    shade(cr, darker(stalk, 0.1), 2.6);
}

void seaweed4(cairo_t* cr, double) {
    kelpStalk(cr, 44, 150, -0.1, 5, 3);
    kelpStalk(cr, 96, 172, 0.08, 6, 9);
}

// Red dulse: broad, thin leaves with ruffled edges, floppy and bent over by the current.
void redWeed(cairo_t* cr, double) {
    const Rgb red = hex(0xD94A6A);
    struct Blade {
        double lean, length, droop, width;
    };
    const Blade blades[] = {{-0.5, 96, -18, 20},
                            {0.45, 104, 26, 20},
                            {-0.1, 132, 30, 24},
                            {0.15, 88, -14, 18},
                            {-0.3, 70, 16, 16}};
    int i = 0;
    for (const Blade& b : blades) {
        auto line = sampleLine(40, [&](double u) {
            // droop bends the blade sideways with u³ and always pulls the tip down by 0.3·|droop|,
            // so the blade falls over late along its length.
            return Pt{54 + std::sin(b.lean) * b.length * u + b.droop * u * u * u +
                          4 * std::sin(u * 6 + i) * u,
                      156 - std::cos(b.lean) * b.length * u + std::abs(b.droop) * 0.3 * u * u * u};
        });
        std::vector<double> w;
        for (std::size_t k = 0; k < line.size(); ++k) {
            const double u = double(k) / (line.size() - 1);
            w.push_back(3 + b.width * std::sin(kPi * std::pow(u, 0.6)) * (1.05 - 0.3 * u) +
                        2.2 * std::sin(u * 44 + i) * u);
        }
        tubePath(cr, line, w);
        shade(cr, i % 2 ? red : darker(red, 0.1), 2.6);
        // A pale midrib and a few veins.
        std::vector<Pt> rib(line.begin(), line.end() - 6);
        smoothOpen(cr, rib);
        inkLine(cr, 1.8, lighter(red, 0.35));
        ++i;
    }
    ellipse(cr, 54, 158, 10, 4);
    shade(cr, darker(red, 0.35), 2.4);
}

void seaGrass(cairo_t* cr, double) {
    const Rgb green = hex(0x8BD35A);
    for (int i = 0; i < 8; ++i) {
        const double u = double(i) / 7 - 0.5;
        // Blades shorten toward the sides and by 10 for each i % 3 step: the outermost, i = 0, is
        // 125, and the middle pair are 163.6 and 153.6. Lean and sway both scale with u, fanning
        // the blades out.
        const double len = 170 - std::abs(u) * 90 - (i % 3) * 10;
        auto line = frond({40 + u * 24, 176}, u * 0.7, len, u * 20, 3, i);
        tubePath(cr, line, taper(line.size(), 10, 4));
        shade(cr, i % 2 ? green : darker(green, 0.15), 2.4);
    }
}
}  // namespace

// Entries whose draw function ignores t (tree, fan and star corals, red weed, sea grass and
// seaweed4) have an empty first string, a file name second, and 1 where the animated entries have
// 12 or 16.
Creatures plants() {
    return {
        {"object_anenomie", "", "icon_anenomie2.png", 120, 106, Facing::Left, 12, 12,
         yellowAnemone},
        {"object_anenomie2", "", "icon_anenomie.png", 120, 106, Facing::Left, 12, 12, pinkAnemone},
        {"object_coralfinger", "", "icon_coralFinger-.png", 132, 124, Facing::Left, 12, 12,
         fingerCoral},
        {"object_coraltorch", "", "icon_coralTorch.png", 130, 130, Facing::Left, 12, 12,
         torchCoral},
        {"", "object_coralTree.png", "icon_coralTreeNew.png", 134, 142, Facing::Left, 1, 12,
         treeCoral},
        {"", "object_coralFan.png", "icon_sea-fan.png", 176, 136, Facing::Left, 1, 12, seaFan},
        {"", "object_coralStar.png", "icon_coralStar.png", 148, 96, Facing::Left, 1, 12, starCoral},
        {"object_seaweed", "", "icon_seaweed.png", 96, 204, Facing::Left, 16, 12, seaweed1},
        {"", "object_seaweed2.png", "icon_seaweed2.png", 110, 162, Facing::Left, 1, 12, redWeed},
        {"", "object_seaweed3.png", "icon_seaweed3.png", 84, 180, Facing::Left, 1, 12, seaGrass},
        {"", "object_seaweed4.png", "icon_seaweed4.png", 150, 190, Facing::Left, 1, 12, seaweed4},
    };
}

}  // namespace assetgen
