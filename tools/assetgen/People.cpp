// The people under the sea: two scuba divers who kick their fins, and three waving mermaids.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <cmath>

namespace assetgen {
namespace {
// Rises from 0 at t = 0 to 1 at t = 0.5 and falls back, never going negative; t = 0.25 gives 0.5.
double pulse(double t) {
    return 0.5 - 0.5 * std::cos(2 * kPi * t);
}

// Strokes the path twice, since each stroke consumes it. The first stroke is dark and 5 wider
// (boosted), then the colour goes on top, leaving a 2.5 rim on each side at boost 1.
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

struct DiverLook {
    Rgb suit, stripe, tank, fins, hair;
    bool ponytail;
};

// Painted back to front, so the near leg, head and near arm cover the far leg, tank and body.
void diver(cairo_t* cr, double t, const DiverLook& look) {
    const double s = swing(t);
    const Rgb skin = hex(0xFFD0AE);
    // Rising bubbles from the mouthpiece; the same pattern comes round every pass.
    for (int k = 0; k < 3; ++k) {
        // The bubbles are a third of a cycle apart and wrap around: at t = 0.8, bubble 1 has ph
        // 0.133. Over one cycle each bubble rises 52 and grows from 3.5 to 7.5.
        const double ph = std::fmod(t + k / 3.0, 1.0);
        bubble(cr, 30 - ph * 10 + 3 * std::sin(ph * 9), 56 - ph * 52, 3.5 + ph * 4);
    }
    // Far leg and fin.
    const double kick = 0.28 * s;
    auto leg = [&](double angle, Rgb c, Rgb fin) {
        cairo_save(cr);
        cairo_translate(cr, 156, 64);
        cairo_rotate(cr, angle);
        limb(cr, {{0, 0}, {24, 2}, {46, 0}}, 15, c);
        smoothClosed(cr, {{44, -8}, {76, -14}, {84, -4}, {80, 8}, {44, 8}}, 0.8);
        shade(cr, fin, 2.8);
        cairo_restore(cr);
    };
    // The legs take opposite kick offsets so they scissor: at s = 1 the far leg turns 0.16 and the
    // near leg −0.16.
    leg(-0.12 + kick, darker(look.suit, 0.2), darker(look.fins, 0.15));
    // Far arm reaching back.
    limb(cr, {{84, 60}, {96, 76}, {112, 80}}, 11, darker(look.suit, 0.2));
    // Tank on the back.
    roundedRect(cr, 84, 26, 64, 22, 11);
    shade(cr, look.tank, 3);
    roundedRect(cr, 76, 30, 12, 12, 4);
    shade(cr, hex(0x9AA6B4), 2.4);
    // Body.
    roundedRect(cr, 66, 44, 98, 36, 18);
    shade(cr, look.suit, 3);
    // Rebuilt because shade consumed it; clipped turns it into the clip that trims the stripe to
    // the body.
    roundedRect(cr, 66, 44, 98, 36, 18);
    clipped(cr, [&] {
        cairo_rectangle(cr, 60, 58, 120, 6);
        flat(cr, look.stripe, 0);
    });
    leg(0.12 - kick, look.suit, look.fins);
    // Head with hood, mask and mouthpiece.
    if (look.ponytail) {
        smoothClosed(cr, {{62, 36}, {84, 22 + 3 * s}, {96, 28 + 4 * s}, {80, 40}}, 0.8);
        shade(cr, look.hair, 2.6);
    }
    ellipse(cr, 54, 56, 22, 21);
    shade(cr, look.suit, 3);
    ellipse(cr, 50, 60, 16, 15);
    shade(cr, skin, 2.6);
    roundedRect(cr, 30, 40, 34, 20, 9);
    setColor(cr, hex(0xB8E6FF), 0.85);
    cairo_fill_preserve(cr);
    inkLine(cr, 3.4);
    eye(cr, 40, 50, 6, -0.3, 0, 0);
    eye(cr, 54, 50, 6, -0.3, 0, 0);
    gloss(cr, 36, 44, 6, 2, -0.3, 0.7);
    roundedRect(cr, 26, 64, 12, 9, 4);
    shade(cr, hex(0x3A3F4A), 2.2);
    blush(cr, 56, 66, 4);
    // Near arm waving forward.
    const double wave = 0.25 * s;
    // At s = 1, wave is 0.25, which moves the elbow down 1.5 and the hand down 4.
    limb(cr, {{80, 64}, {64, 82 + 6 * wave}, {44, 88 + 16 * wave}}, 12, look.suit);
    ellipse(cr, 40, 90 + 16 * wave, 6.5, 6);
    shade(cr, skin, 2.4);
}

void diver1(cairo_t* cr, double t) {
    diver(cr, t, {hex(0x2F6FD0), hex(0xFFD23F), hex(0xFFD23F), hex(0xFFD23F), hex(0), false});
}
void diver2(cairo_t* cr, double t) {
    diver(cr, t, {hex(0xE0486A), hex(0x40D0E0), hex(0x9AD25A), hex(0x40C0E0), hex(0x7A3E1E), true});
}

struct MermaidLook {
    Rgb hair, tail, top, skin;
};

void mermaid(cairo_t* cr, double t, const MermaidLook& look) {
    const double s = swing(t), p = pulse(t);
    // Long hair behind.
    smoothClosed(cr,
                 {{60, 18},
                  {88, 26},
                  {96, 60},
                  {98 + 3 * s, 96},
                  {86, 108},
                  {70, 90},
                  {40, 94},
                  {26 + 3 * s, 104},
                  {22, 64},
                  {34, 26}},
                 0.8);
    shade(cr, look.hair, 3);
    // Tail curling down to the right, swishing.
    auto centre = sampleLine(16, [&](double u) {
        // The s term grows with u², so the root of the tail stays fixed and its tip swishes by up
        // to 8.
        return Pt{62 + 36 * std::sin(u * 2.2) * u + 8 * s * u * u, 116 + 78 * u};
    });
    std::vector<double> widths;
    for (std::size_t i = 0; i < centre.size(); ++i) {
        const double u = double(i) / (centre.size() - 1);
        // Widths taper from 44 at the first centre point to 14 at the last.
        widths.push_back(44 - 30 * u);
    }
    cairo_save(cr);
    cairo_translate(cr, centre.back().x, centre.back().y);
    // The fin is drawn before the tail so the tail body covers its root.
    cairo_rotate(cr, 0.9 + 0.25 * s);
    smoothClosed(cr, {{-4, -6}, {22, -26}, {36, -22}, {22, 0}, {36, 22}, {22, 26}, {-4, 6}}, 0.7);
    shade(cr, lighter(look.tail, 0.1), 3);
    cairo_restore(cr);
    // The tail path is built three times: filled without an outline, then used as the clip for the
    // scales, then outlined last so the scales never cover the outline.
    tubePath(cr, centre, widths);
    shade(cr, look.tail, 0);
    tubePath(cr, centre, widths);
    clipped(cr, [&] { scales(cr, 30, 120, 110, 200, 6, darker(look.tail, 0.4)); });
    tubePath(cr, centre, widths);
    inkLine(cr, 3);
    // Body.
    smoothClosed(cr, {{46, 70}, {76, 70}, {80, 96}, {86, 122}, {40, 122}, {44, 96}}, 0.8);
    shade(cr, look.skin, 3);
    smoothClosed(cr, {{40, 112}, {86, 112}, {88, 126}, {38, 126}}, 0.6);
    shade(cr, look.tail, 3);
    for (double x : {52.0, 70.0}) {
        ellipse(cr, x, 84, 9, 8);
        shade(cr, look.top, 2.4);
    }
    // Resting arm.
    limb(cr, {{46, 76}, {36, 96}, {42, 110}}, 9, look.skin);
    // Waving arm.
    const double lift = 0.35 * s;
    // pulse raises the elbow and hand together. At t = 0.5, s is 0 and p is 1, which puts the hand
    // at (104, 34).
    const Pt elbow{92, 70 - 8 * p}, hand{104 + 10 * lift * 2, 44 - 10 * p};
    limb(cr, {{74, 76}, elbow, hand}, 9, look.skin);
    ellipse(cr, hand.x, hand.y, 7, 7.5);
    shade(cr, look.skin, 2.4);
    // Head and face.
    ellipse(cr, 60, 46, 24, 25);
    shade(cr, look.skin, 3);
    smoothClosed(
        cr, {{36, 44}, {40, 24}, {60, 16}, {82, 24}, {86, 42}, {72, 32}, {58, 36}, {46, 32}}, 0.8);
    shade(cr, look.hair, 2.8);
    // Only t in [0.5, 0.56) closes the eyes; any other t leaves them open.
    eye(cr, 51, 48, 7, 0, 0.1, (t >= 0.5 && t < 0.56) ? 1 : 0);
    eye(cr, 69, 48, 7, 0, 0.1, (t >= 0.5 && t < 0.56) ? 1 : 0);
    smile(cr, 60, 60, 10, 4, 2.4);
    blush(cr, 44, 58, 4.5);
    blush(cr, 76, 58, 4.5);
    // A starfish hair clip.
    std::vector<Pt> star;
    for (int k = 0; k < 10; ++k) {
        // Ten points every π/5, starting straight up and alternating between radius 8 and 3.5,
        // give five arms.
        const double a = -kPi / 2 + k * kPi / 5, r = k % 2 ? 3.5 : 8.0;
        star.push_back({80 + std::cos(a) * r, 24 + std::sin(a) * r});
    }
    smoothClosed(cr, star, 0.4);
    shade(cr, hex(0xFFD23F), 2);
}

void mermaid1(cairo_t* cr, double t) {
    mermaid(cr, t, {hex(0xE2452F), hex(0x2FB58A), hex(0x9A55D6), hex(0xFFD6B8)});
}
void mermaid2(cairo_t* cr, double t) {
    mermaid(cr, t, {hex(0xFFD35A), hex(0xFF6FA8), hex(0x3FC6D0), hex(0xFFDCC4)});
}
void mermaid3(cairo_t* cr, double t) {
    mermaid(cr, t, {hex(0x4A2E2A), hex(0x3F7FE6), hex(0xFFD23F), hex(0xC98D62)});
}
}  // namespace

// Both divers draw through diver and all three mermaids through mermaid; each wrapper only picks a
// look.
Creatures people() {
    return {
        {"object_diver1", "", "icon_diver1.png", 246, 120, Facing::Left, 12, 12, diver1},
        {"object_diver2", "", "icon_diver2.png", 246, 120, Facing::Left, 12, 12, diver2},
        {"object_mermaid", "", "icon_mermaid.png", 134, 220, Facing::Left, 12, 12, mermaid1},
        {"object_mermaid2", "", "icon_mermaid2.png", 134, 220, Facing::Left, 12, 12, mermaid2},
        {"object_mermaid3", "", "icon_mermaid3.png", 134, 220, Facing::Left, 12, 12, mermaid3},
    };
}

}  // namespace assetgen
