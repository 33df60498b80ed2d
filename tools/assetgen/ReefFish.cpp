// Small bright reef fish: they beat their tails, flap their side fins and blink.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Creature.h"

#include <cmath>

namespace assetgen {
namespace {
// This returns 1 only for t in [0.5, 0.56), a short window of the cycle that lightingfish
// functions pass as the last argument to eye. lionfish passes 0 instead.
double blink(double t) {
    return (t >= 0.5 && t < 0.56) ? 1.0 : 0.0;
}

// Every fish here is drawn in the same order: fins and tail first, then the body, then markings
// drawn inside clipped, then the outline, then the face and side fin on top. Reordering these
// steps changes what covers what.
void clownfish(cairo_t* cr, double t) {
    const double s = swing(t);
    const Rgb orange = hex(0xFF7A1A);
    // bend is scaled by swing(t), and backAt, bellyAt, midlineAt and tailAngle all take b. The
    // fins, markings and tail therefore follow the body's sway frame by frame.
    FishBody b{.noseX = 8,
               .tailX = 82,
               .cy = 42,
               .halfH = 25,
               .fullness = 0.4,
               .pinch = 0.36,
               .bluntNose = 0.85,
               .bend = 5 * s};
    fin(cr,
        {{26, backAt(b, 26) + 5},
         {34, backAt(b, 34) - 9},
         {46, backAt(b, 46) - 13},
         {58, backAt(b, 58) - 9},
         {72, backAt(b, 72) - 5},
         {77, backAt(b, 77) + 4}},
        orange);
    fin(cr,
        {{50, bellyAt(b, 50) - 4},
         {60, bellyAt(b, 60) + 9},
         {72, bellyAt(b, 72) + 6},
         {76, bellyAt(b, 76) - 3}},
        orange);
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Round, 24, 19, orange);
    // shade, clipped and inkLine each get their own fishPath call before them. Dropping one
    // changes the path the following call works from.
    fishPath(cr, b);
    shade(cr, orange, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        // Each stripe is 80 tall and centred on the midline at x, with its sides pinched in at the
        // midline. For x = 27 and w = 11, the stripe spans 21.5 to 32.5 at the top and its right
        // side pulls in to 31.5 at the middle.
        for (auto [x, w] : {std::pair{27.0, 11.0}, {52.0, 11.0}, {78.0, 8.0}}) {
            const double m = midlineAt(b, x);
            smoothClosed(cr,
                         {{x - w / 2, m - 40},
                          {x + w / 2 + 3, m - 40},
                          {x + w / 2 - 1, m},
                          {x + w / 2 + 3, m + 40},
                          {x - w / 2, m + 40},
                          {x - w / 2 - 3, m}},
                         0.6);
            shade(cr, kWhite, 2.5);
        }
    });
    fishPath(cr, b);
    inkLine(cr, 3);
    eye(cr, 19, 35, 8, -0.25, 0, blink(t));
    smile(cr, 12, 49, 8, 3, 2.2);
    blush(cr, 22, 48, 4);
    // The paddle fin's angle is 0.7 plus 0.35 times the swing, so it flaps in step with the tail.
    paddleFin(cr, {36, 50}, 16, 11, 0.7 + 0.35 * s, orange);
}

void blueTang(cairo_t* cr, double t) {
    const double s = swing(t);
    const Rgb blue = hex(0x2466E0), navy = hex(0x141C4A), yellow = hex(0xFFD21F);
    FishBody b{.noseX = 10,
               .tailX = 112,
               .cy = 52,
               .halfH = 36,
               .fullness = 0.42,
               .pinch = 0.2,
               .bluntNose = 0.65,
               .bend = 6 * s};
    fin(cr,
        {{28, backAt(b, 28) + 6},
         {40, backAt(b, 40) - 8},
         {80, backAt(b, 80) - 10},
         {104, backAt(b, 104) - 5},
         {110, backAt(b, 110) + 4}},
        blue);
    fin(cr,
        {{50, bellyAt(b, 50) - 6},
         {62, bellyAt(b, 62) + 8},
         {98, bellyAt(b, 98) + 7},
         {108, bellyAt(b, 108) - 3}},
        blue);
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Crescent, 28, 26, yellow);
    fishPath(cr, b);
    shade(cr, blue, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        // The rear points of the dark patch are shifted by the bend (at full weight for the tip at
        // x = 114), so the patch's tail end moves with the body.
        const double m = b.bend;
        smoothClosed(cr,
                     {{36, 38},
                      {62, 26},
                      {96, 36 + m * 0.4},
                      {114, 48 + m},
                      {98, 50 + m * 0.5},
                      {78, 46},
                      {64, 58},
                      {52, 48},
                      {40, 46}},
                     0.8);
        flat(cr, navy, 0);
        // Filling this ellipse in the body colour after the dark patch leaves a body-coloured spot
        // inside the patch.
        ellipse(cr, 70, 44, 7, 5);
        flat(cr, blue, 0);
    });
    fishPath(cr, b);
    inkLine(cr, 3);
    eye(cr, 27, 43, 9.5, -0.25, 0, blink(t));
    smile(cr, 15, 60, 9, 3.5);
    blush(cr, 30, 58, 4.5);
    paddleFin(cr, {46, 62}, 20, 13, 0.65 + 0.35 * s, yellow);
}

void yellowTang(cairo_t* cr, double t) {
    const double s = swing(t);
    const Rgb yellow = hex(0xFFD400);
    FishBody b{.noseX = 6,
               .tailX = 92,
               .cy = 58,
               .halfH = 34,
               .fullness = 0.46,
               .pinch = 0.22,
               .noseY = 3,
               .bluntNose = 0.05,
               .bend = 5 * s};
    fin(cr,
        {{26, backAt(b, 26) + 6},
         {38, backAt(b, 38) - 14},
         {62, backAt(b, 62) - 20},
         {84, backAt(b, 84) - 10},
         {90, backAt(b, 90) + 4}},
        yellow);
    fin(cr,
        {{40, bellyAt(b, 40) - 6},
         {56, bellyAt(b, 56) + 17},
         {80, bellyAt(b, 80) + 10},
         {90, bellyAt(b, 90) - 3}},
        yellow);
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Crescent, 22, 22, yellow);
    fishPath(cr, b);
    shade(cr, yellow);
    // The mark is placed on midlineAt(b, 86), so it rides the body's bend. It is not clipped,
    // unlike the other fishes' markings.
    ellipse(cr, 86, midlineAt(b, 86), 4, 2.2);
    flat(cr, kWhite, 1.5);
    eye(cr, 28, 48, 9.5, -0.25, 0, blink(t));
    smile(cr, 9, 63, 6, 2.5, 2.2);
    blush(cr, 30, 62, 4.5);
    paddleFin(cr, {42, 64}, 18, 12, 0.6 + 0.35 * s, lighter(yellow, 0.2));
}

void angelfish(cairo_t* cr, double t) {
    const double s = swing(t);
    const Rgb gold = hex(0xFFE14D), navy = hex(0x2B2F8F), fins = hex(0xFFB020);
    FishBody b{.noseX = 10,
               .tailX = 90,
               .cy = 74,
               .halfH = 36,
               .fullness = 0.42,
               .pinch = 0.3,
               .noseY = 2,
               .bluntNose = 0.3,
               .bend = 4 * s};
    // The top fin tips move by +wave and the bottom ones by -wave, so the two long fins sway in
    // opposite directions. Their middle points are absolute y values, not tied to the body edge.
    const double wave = 3 * s;
    fin(cr,
        {{30, backAt(b, 30) + 6},
         {52, 22},
         {80 + wave, 6},
         {92 + wave, 12},
         {84, backAt(b, 84) + 2}},
        fins);
    fin(cr,
        {{34, bellyAt(b, 34) - 6},
         {54, 128},
         {80 - wave, 144},
         {92 - wave, 138},
         {84, bellyAt(b, 84) - 2}},
        fins);
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Fan, 22, 24, fins);
    fishPath(cr, b);
    shade(cr, gold, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        // Three bars, each 100 tall, are centred on the bent midline so they stay upright across
        // the body while following its sway.
        for (double x : {34.0, 56.0, 78.0}) {
            const double m = midlineAt(b, x);
            smoothClosed(cr,
                         {{x - 4, m - 50},
                          {x + 5, m - 50},
                          {x + 3, m},
                          {x + 5, m + 50},
                          {x - 4, m + 50},
                          {x - 2, m}},
                         0.6);
            flat(cr, navy, 0);
        }
    });
    fishPath(cr, b);
    inkLine(cr, 3);
    cairo_move_to(cr, 40, 100);
    // The two trailing lines end at points shifted by wave, so they swing with the fins.
    cairo_curve_to(cr, 38, 116, 30, 126, 22 + wave, 134);
    cairo_move_to(cr, 44, 102);
    cairo_curve_to(cr, 43, 118, 36, 130, 28 + wave, 140);
    inkLine(cr, 2.5, navy);
    eye(cr, 24, 66, 9.5, -0.25, 0, blink(t));
    smile(cr, 14, 82, 8, 3);
    blush(cr, 27, 80, 4.5);
    paddleFin(cr, {42, 82}, 18, 11, 0.6 + 0.35 * s, fins);
}

void bannerfish(cairo_t* cr, double t) {
    const double s = swing(t);
    const Rgb white = hex(0xF7F5EC), black = hex(0x23242E), yellow = hex(0xFFD21F);
    FishBody b{.noseX = 10,
               .tailX = 100,
               .cy = 88,
               .halfH = 36,
               .fullness = 0.46,
               .pinch = 0.3,
               .noseY = 3,
               .bluntNose = 0.1,
               .bend = 4 * s};
    // The banner's tip moves by 1.5 × sway while the middle points move by sway, so the far end
    // swings furthest. It is drawn before the body, which then covers its base.
    const double sway = 5 * s;
    // The long white banner rising from the back.
    smoothClosed(cr,
                 {{42, backAt(b, 42) + 4},
                  {50, 30},
                  {78 + sway, 8},
                  {104 + sway * 1.5, 2},
                  {84 + sway, 16},
                  {64, 40},
                  {62, backAt(b, 62) + 4}},
                 0.8);
    shade(cr, white);
    fin(cr,
        {{60, backAt(b, 60) + 4},
         {74, backAt(b, 74) - 16},
         {94, backAt(b, 94) - 8},
         {98, backAt(b, 98) + 4}},
        yellow);
    fin(cr,
        {{46, bellyAt(b, 46) - 6},
         {64, bellyAt(b, 64) + 16},
         {90, bellyAt(b, 90) + 8},
         {98, bellyAt(b, 98) - 3}},
        white);
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Fan, 22, 20, yellow);
    fishPath(cr, b);
    shade(cr, white, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        // The two slanting bands and the ellipse near the nose all fall inside clipped. Their
        // parts past the body edge, such as y up to 150, are therefore not shown.
        polygon(cr, {{30, 30}, {46, 30}, {54, 150}, {34, 150}});
        flat(cr, black, 0);
        polygon(cr, {{62, 30}, {80, 30}, {92, 150}, {74, 150}});
        flat(cr, black, 0);
        ellipse(cr, 16, 76, 7, 5);
        flat(cr, black, 0);
    });
    fishPath(cr, b);
    inkLine(cr, 3);
    eye(cr, 28, 78, 9.5, -0.25, 0, blink(t));
    smile(cr, 13, 92, 7, 3);
    blush(cr, 24, 92, 4);
    paddleFin(cr, {44, 96}, 18, 11, 0.6 + 0.35 * s, yellow);
}

void lionfish(cairo_t* cr, double t) {
    const double s = swing(t);
    // open is 0 at t = 0 and 1 at t = 0.5, so the side fins spread and close once per cycle.
    const double open = 0.5 - 0.5 * std::cos(2 * kPi * t);  // fans open and close once
    const Rgb cream = hex(0xF6E3C8), red = hex(0xD23A22), fan = hex(0xE8674A);
    FishBody b{.noseX = 14,
               .tailX = 128,
               .cy = 78,
               .halfH = 26,
               .fullness = 0.34,
               .pinch = 0.38,
               .bluntNose = 0.6,
               .bend = 4 * s};
    // Spines with a thin web between them.
    std::vector<Pt> web{{34, backAt(b, 34) + 4}};
    std::vector<Pt> tips;
    for (int i = 0; i < 9; ++i) {
        const double x = 36 + i * 10;
        // This produces nine spines at x = 36 to 116. Length peaks near i = 3: i = 0 gives 33.5, i
        // = 3 gives 47.5 and i = 8 gives 18.5. lean runs from -0.35 to -0.75, so each tip moves
        // toward the tail by sin(-lean) × len × 0.6, about 6.9 for i = 0.
        const double len = 46 - std::abs(i - 2.5) * 5 + (i % 2) * 4;
        const double lean = -0.35 - i * 0.05;
        tips.push_back({x - std::sin(lean) * len * 0.6, backAt(b, x) - len});
    }
    // The web points sit 14 below each tip, so the membrane stops short of the spine ends. The web
    // is closed along the back between x = 34 and x = 124.
    for (const Pt& p : tips) web.push_back({p.x, p.y + 14});
    web.push_back({124, backAt(b, 124) + 4});
    smoothClosed(cr, web, 0.6);
    shade(cr, lighter(fan, 0.3), 2);
    for (std::size_t i = 0; i < tips.size(); ++i) {
        // This x must match the spine loop above, so each spine starts on the back under its own
        // tip.
        const double x = 36 + double(i) * 10;
        cairo_move_to(cr, x, backAt(b, x) + 4);
        cairo_line_to(cr, tips[i].x, tips[i].y);
    }
    inkLine(cr, 2.4, hex(0x7A1F14));
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Fan, 28, 22, fan);
    fishPath(cr, b);
    shade(cr, cream, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        // The stripes fall at x = 32, 43, ..., 120, nine in all. The next value, 131, fails the x
        // < 130 test.
        for (double x = 32; x < 130; x += 11) {
            const double m = midlineAt(b, x);
            smoothClosed(cr,
                         {{x - 3, m - 40},
                          {x + 3, m - 40},
                          {x + 1, m},
                          {x + 3, m + 40},
                          {x - 3, m + 40},
                          {x - 1, m}},
                         0.6);
            flat(cr, red, 0);
        }
    });
    fishPath(cr, b);
    inkLine(cr, 3);
    // Big fan-like side fins.
    const double spread = 0.55 + 0.35 * open;
    const Pt base{52, 88};
    std::vector<Pt> rim;
    rim.push_back(base);
    for (int i = 0; i <= 6; ++i) {
        // Seven rim points run from angle 0.35 to 0.35 + spread on a 62 by 52 ellipse about base.
        // Putting base first closes the fan into a wedge, and rays drops base so that each ray
        // runs from base to one rim point.
        const double a = 0.35 + spread * i / 6.0;
        rim.push_back({base.x + std::cos(a) * 62, base.y + std::sin(a) * 52});
    }
    smoothClosed(cr, rim, 0.7);
    shade(cr, fan, 2.5);
    std::vector<Pt> rays(rim.begin() + 1, rim.end());
    finRays(cr, base, rays, hex(0x7A1F14), 2);
    eye(cr, 30, 70, 9.5, -0.25, 0, 0);
    cairo_move_to(cr, 30, 60);
    cairo_curve_to(cr, 28, 52, 34, 48, 32, 42);
    inkLine(cr, 2.2, red);
    smile(cr, 18, 86, 8, 3);
    blush(cr, 31, 84, 4.5);
}

void grouper(cairo_t* cr, double t) {
    const double s = swing(t);
    // gulp follows the same once-per-cycle curve as the lionfish's open, and it lowers the lips'
    // two bottom points by up to 4 and 5 pixels.
    const double gulp = 0.5 - 0.5 * std::cos(2 * kPi * t);
    const Rgb brown = hex(0xA07A4C), dark = hex(0x5E4128), belly = hex(0xE2C595);
    FishBody b{.noseX = 12,
               .tailX = 184,
               .cy = 74,
               .halfH = 46,
               .fullness = 0.38,
               .pinch = 0.36,
               .noseY = 6,
               .bluntNose = 0.8,
               .bend = 6 * s};
    fin(cr,
        {{58, backAt(b, 58) + 6},
         {70, backAt(b, 70) - 14},
         {110, backAt(b, 110) - 16},
         {150, backAt(b, 150) - 18},
         {172, backAt(b, 172) - 6},
         {176, backAt(b, 176) + 4}},
        darker(brown, 0.1));
    fin(cr,
        {{120, bellyAt(b, 120) - 6},
         {138, bellyAt(b, 138) + 16},
         {162, bellyAt(b, 162) + 12},
         {170, bellyAt(b, 170) - 3}},
        darker(brown, 0.1));
    tail(cr, tailRoot(b), tailAngle(b), TailKind::Round, 36, 30, darker(brown, 0.1));
    fishPath(cr, b);
    shade(cr, brown, 0);
    fishPath(cr, b);
    clipped(cr, [&] {
        // The belly is filled at 0.8 alpha inside the clip, so the body colour shows through it
        // and its lower half stays within the outline.
        ellipse(cr, 90, 120, 90, 30);
        setColor(cr, belly, 0.8);
        cairo_fill(cr);
        spots(cr, 40, 190, 30, 110, 38, 3, 6, dark, 7, 0.75);
    });
    fishPath(cr, b);
    inkLine(cr, 3.2);
    // Big lips that open a little.
    smoothClosed(cr, {{8, 84}, {22, 80}, {40, 86}, {24, 92 + 4 * gulp}, {10, 92 + 5 * gulp}}, 0.9);
    shade(cr, hex(0xC98B5B), 2.6);
    eye(cr, 48, 56, 11.5, -0.25, 0, blink(t));
    blush(cr, 54, 80, 6);
    // This curve is stroked in the dark colour after the body outline, so it lies over the body.
    cairo_move_to(cr, 70, 50);
    cairo_curve_to(cr, 78, 66, 78, 84, 70, 100);
    inkLine(cr, 2.4, dark);
    paddleFin(cr, {80, 90}, 28, 18, 0.55 + 0.3 * s, darker(brown, 0.05));
}
}  // namespace

// The fish drawers above sit in an anonymous namespace, so this list is the only way to reach
// them. Each entry ends with its drawing function.
Creatures reefFish() {
    return {
        {"object_angelfish", "", "icon_angelfish.png", 130, 150, Facing::Right, 12, 12, angelfish},
        {"object_bannerfish", "", "icon_banner-fish.png", 140, 150, Facing::Left, 12, 12,
         bannerfish},
        {"object_bluetang", "", "icon_blue-tang.png", 150, 105, Facing::Right, 12, 12, blueTang},
        {"object_clownfish", "", "icon_clown-fish.png", 115, 80, Facing::Left, 12, 12, clownfish},
        {"object_grouper", "", "icon_grouper.png", 230, 150, Facing::Left, 12, 12, grouper},
        {"object_lionfish", "", "icon_lion-fish.png", 180, 150, Facing::Left, 12, 12, lionfish},
        {"object_yellowTang", "", "icon_yellow-tang.png", 125, 115, Facing::Left, 12, 12,
         yellowTang},
    };
}

}  // namespace assetgen
