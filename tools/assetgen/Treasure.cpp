// Treasure and trinkets: a twinkling crown, a chest that opens, the anchor and the bubbles.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
// Gives 0 at t=0 and t=1 and 1 at t=0.5, so the value starts and ends a cycle at 0.
double pulse(double t) {
    return 0.5 - 0.5 * std::cos(2 * kPi * t);
}
const Rgb kGold = hex(0xFFC42E);

// A four-pointed star whose waist is a quarter of r. Radii of 0.5 or less draw nothing, so a
// shrinking sparkle disappears instead of leaving a speck.
void sparkle(cairo_t* cr, double x, double y, double r) {
    if (r <= 0.5) return;
    polygon(cr, {{x, y - r},
                 {x + r * 0.25, y - r * 0.25},
                 {x + r, y},
                 {x + r * 0.25, y + r * 0.25},
                 {x, y + r},
                 {x - r * 0.25, y + r * 0.25},
                 {x - r, y},
                 {x - r * 0.25, y - r * 0.25}});
    flat(cr, hex(0xFFFBD0), 1.6);
}

void crown(cairo_t* cr, double t) {
    const std::vector<Pt> outline{{10, 72}, {6, 26},  {28, 46}, {38, 14}, {52, 40},
                                  {66, 14}, {76, 46}, {98, 26}, {94, 72}};
    polygon(cr, outline);
    shade(cr, kGold, 3);
    roundedRect(cr, 8, 60, 88, 16, 6);
    shade(cr, darker(kGold, 0.08), 3);
    for (auto [x, y] : {std::pair{6.0, 24.0}, {38.0, 12.0}, {66.0, 12.0}, {98.0, 24.0}}) {
        ellipse(cr, x, y, 6, 6);
        shade(cr, kGold, 2.4);
    }
    for (auto [x, c] :
         {std::pair{26.0, hex(0xE8344A)}, {52.0, hex(0x2F8BEA)}, {78.0, hex(0x3CC45A)}}) {
        ellipse(cr, x, 68, 7, 5.5);
        shade(cr, c, 2.2);
        gloss(cr, x - 2, 66, 2.5, 1.5);
    }
    ellipse(cr, 52, 44, 6, 8);
    shade(cr, hex(0xE8344A), 2.2);
    gloss(cr, 30, 34, 6, 10, 0.3, 0.4);
    // The first sparkle shows while sin(2πt) is positive and the second while it is negative, so
    // they take turns. The third twinkles twice per unit of t.
    sparkle(cr, 86, 50, 12 * std::max(0.0, std::sin(2 * kPi * t)));
    sparkle(cr, 20, 40, 10 * std::max(0.0, -std::sin(2 * kPi * t)));
    sparkle(cr, 60, 8, 9 * std::max(0.0, std::sin(4 * kPi * t)));
}

void treasureChest(cairo_t* cr, double t) {
    // Scaling by 1.3 keeps the lid fully open while pulse is at least about 0.77, which is t from
    // about 0.34 to 0.66.
    const double open = std::min(1.0, pulse(t) * 1.3);
    const Rgb wood = hex(0x9C5B2E);
    if (open > 0.02) {
        // The glow is drawn first so it sits behind everything else; its radius grows from 10 to
        // 80 as the chest opens.
        cairo_pattern_t* glow = cairo_pattern_create_radial(76, 60, 4, 76, 60, 70 * open + 10);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.55, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.55, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, 76, 60, 70 * open + 10, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    // Lid, lifting up and showing its dark underside.
    const double lift = 34 * open;
    if (open > 0.02) {
        // The dark underside runs from the raised lid down to y 66, just below the top edge of the
        // box.
        roundedRect(cr, 22, 62 - lift, 108, lift + 4, 4);
        flat(cr, hex(0x4A2410), 3);
        // Coins and gems heaped inside.
        for (int i = 0; i < 9; ++i) {
            // The heap of coins rises by up to 4 as the chest opens.
            const double x = 34 + i * 10.5, y = 64 - 6 * std::sin(i * 0.35) - 4 * open;
            ellipse(cr, x, y, 6, 4);
            shade(cr, kGold, 1.8);
        }
        ellipse(cr, 62, 56 - 4 * open, 5, 5);
        shade(cr, hex(0xE8344A), 1.8);
        ellipse(cr, 94, 56 - 4 * open, 5, 5);
        shade(cr, hex(0x2F8BEA), 1.8);
    }
    // The lid is drawn after the contents, so it covers them, and it is shifted up by lift.
    smoothClosed(
        cr, {{20, 64 - lift}, {22, 42 - lift}, {76, 30 - lift}, {130, 42 - lift}, {132, 64 - lift}},
        0.5);
    shade(cr, wood, 3);
    for (double x : {40.0, 112.0}) {
        roundedRect(cr, x - 5, 34 - lift, 10, 30, 3);
        shade(cr, kGold, 2.2);
    }
    // Box.
    roundedRect(cr, 18, 62, 116, 56, 6);
    shade(cr, wood, 3.2);
    for (double y : {76.0, 96.0}) {
        cairo_move_to(cr, 22, y);
        cairo_line_to(cr, 130, y);
    }
    // Strokes both plank lines in one call.
    inkLine(cr, 1.6, darker(wood, 0.35));
    for (double x : {40.0, 112.0}) {
        roundedRect(cr, x - 5, 62, 10, 56, 3);
        shade(cr, kGold, 2.2);
    }
    roundedRect(cr, 66, 58, 20, 24, 5);
    shade(cr, kGold, 2.4);
    ellipse(cr, 76, 68, 3, 3);
    // Keyhole: a dot above a tapering slot.
    flat(cr, kInk, 0);
    polygon(cr, {{75, 69}, {77, 69}, {78, 76}, {74, 76}});
    flat(cr, kInk, 0);
    if (open > 0.5) {
        // Sparkles grow from 0 as open goes from 0.5 to 1; sparkle skips the smallest radii.
        sparkle(cr, 40, 22 - lift * 0.3, 10 * (open - 0.5) * 2);
        sparkle(cr, 112, 16 - lift * 0.3, 8 * (open - 0.5) * 2);
    }
}

// Ignores time, so every frame is the same. Each stroked part is drawn twice, a wide ink stroke
// and then a narrower metal or rope stroke, which outlines it. The path is rebuilt each time
// because cairo_stroke clears it.
void anchor(cairo_t* cr, double) {
    const Rgb metal = hex(0x6F7E90);
    // Arms and flukes.
    smoothOpen(cr, {{14, 96}, {22, 122}, {56, 134}, {90, 122}, {98, 96}});
    setColor(cr, kInk);
    cairo_set_line_width(cr, inkWidth(17));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    smoothOpen(cr, {{14, 96}, {22, 122}, {56, 134}, {90, 122}, {98, 96}});
    setColor(cr, metal);
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
    polygon(cr, {{4, 102}, {14, 84}, {26, 102}});
    shade(cr, metal, 3);
    polygon(cr, {{86, 102}, {98, 84}, {108, 102}});
    shade(cr, metal, 3);
    // Shank, stock and ring.
    roundedRect(cr, 49, 26, 14, 106, 6);
    shade(cr, metal, 3);
    roundedRect(cr, 24, 34, 64, 12, 6);
    shade(cr, metal, 3);
    // Clears any current point, so the arc does not start with a line joined to an earlier point.
    cairo_new_path(cr);
    cairo_arc(cr, 56, 16, 11, 0, 2 * kPi);
    setColor(cr, kInk);
    cairo_set_line_width(cr, inkWidth(11));
    cairo_stroke(cr);
    cairo_arc(cr, 56, 16, 11, 0, 2 * kPi);
    setColor(cr, metal);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // A loop of rope.
    smoothOpen(cr, {{56, 26}, {34, 56}, {44, 78}, {64, 70}, {78, 92}, {70, 112}});
    setColor(cr, kInk);
    cairo_set_line_width(cr, inkWidth(9));
    cairo_stroke(cr);
    smoothOpen(cr, {{56, 26}, {34, 56}, {44, 78}, {64, 70}, {78, 92}, {70, 112}});
    setColor(cr, hex(0xE6C88A));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    gloss(cr, 54, 70, 2.5, 24, 0, 0.35);
}

void bigBubble(cairo_t* cr, double) {
    bubble(cr, 30, 30, 27);
    bubble(cr, 56, 10, 6);
}

// A stream of bubbles rising and drifting sideways; drift < 0 goes left. Over one loop every
// bubble moves up by two places in the stream, so from frame to frame it rises an eighth of the
// gap between bubbles and the eye follows each one instead of seeing the stream flicker. Bubbles
// fade in at the bottom and out at the top.
void stream(cairo_t* cr, double t, double drift) {
    const int n = 7;
    const double placesPerLoop = 2;
    for (int k = 0; k < n; ++k) {
        // The phase is the bubble's place in the stream as a fraction from bottom (0) to top (1).
        // For k=6 at t=0.5, the value (1+6)/7 wraps to 0, so that bubble is restarting at the
        // bottom.
        const double ph = std::fmod((t * placesPerLoop + k) / n, 1.0);
        // Fades in over the first 0.1 of the rise and out over the last 0.14; at ph=0.05 the fade
        // is 0.5.
        const double fade = std::clamp(ph / 0.1, 0.0, 1.0) * std::clamp((1 - ph) / 0.14, 0.0, 1.0);
        if (fade <= 0.02) continue;
        // Drift moves a bubble up to 34 sideways by the top. The sine wobble is zero at both ends
        // of the rise.
        const double x = 44 + drift * ph * 34 + 5 * std::sin(ph * 2 * kPi);
        // Bubbles rise from y 196 to 20 and grow from radius 5 to 15.
        bubble(cr, x, 196 - ph * 176, 5 + ph * 10, fade);
    }
}
void bubblesLeft(cairo_t* cr, double t) {
    stream(cr, t, -1);
}
void bubblesRight(cairo_t* cr, double t) {
    stream(cr, t, 1);
}
void bubblesUp(cairo_t* cr, double t) {
    stream(cr, t, 0);
}
}  // namespace

// The anchor and big-bubble drawing functions ignore time. Each of the three stream entries calls
// stream with a different drift.
Creatures treasure() {
    return {
        {"object_crown", "", "icon_crown.png", 104, 82, Facing::Left, 12, 12, crown},
        {"object_treasureChest", "", "icon_treasure-chest.png", 152, 122, Facing::Left, 16, 12,
         treasureChest},
        {"", "object_anchor.png", "icon_anchorNew.png", 112, 142, Facing::Left, 1, 12, anchor},
        {"", "object_bubble.png", "icon_big-bubble.png", 66, 60, Facing::Left, 1, 12, bigBubble},
        {"object_bubblesL", "", "icon_bubble-L.png", 88, 214, Facing::Left, 16, 12, bubblesLeft},
        {"object_bubblesR", "", "icon_bubble-R.png", 88, 214, Facing::Left, 16, 12, bubblesRight},
        {"object_bubbles", "", "", 88, 214, Facing::Left, 16, 12, bubblesUp},
    };
}

}  // namespace assetgen
