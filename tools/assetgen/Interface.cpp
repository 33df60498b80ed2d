// The pictures of the app's own controls and screens: round buttons, arrows, link icons, the app
// icons, the logo and title, the promotion sticker and the loading, offline and saving notices.

#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Lettering.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assetgen {
namespace {
// A glossy round button with a white rim; glyphs are drawn on top in a 0..1 box.
void roundButton(cairo_t* cr, double size, Rgb color) {
    // c is half the picture size and sets every circle. The dark shadow is the rim circle moved 2
    // px lower. The rim is 3 px inside the edge and the coloured face is 9 px inside. For an 80 px
    // button that gives c 40, a rim of radius 37 and a face of radius 31.
    const double c = size / 2;
    ellipse(cr, c, c + 2, c - 3, c - 3);
    setColor(cr, kInk, 0.35);
    cairo_fill(cr);
    ellipse(cr, c, c, c - 3, c - 3);
    flat(cr, kWhite, 3);
    ellipse(cr, c, c, c - 9, c - 9);
    shade(cr, color, 0);
    // Every gloss argument scales with c. For c 40 it sits at (32, 23.2) with radii 16.8 by 7.2,
    // so small and large buttons keep the same proportions.
    gloss(cr, c - c * 0.2, c - c * 0.42, c * 0.42, c * 0.18, -0.2, 0.35);
}

// Strokes the current path twice: first in ink 4 px wider, then in white on top, leaving a 2 px
// dark border on each side. stroke_preserve keeps the path for the second pass, and the final
// stroke clears it so the next glyph starts fresh.
void glyphStyle(cairo_t* cr, double w) {
    setColor(cr, kInk);
    cairo_set_line_width(cr, w + 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

// The fill comes before the stroke so the 3 px ink outline lies over the white, half of it outside
// the shape.
void whiteShape(cairo_t* cr) {
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Runs draw on a new w by h canvas and returns the canvas's surface through take().
SurfacePtr picture(int w, int h, const std::function<void(cairo_t*)>& draw) {
    Canvas canvas(w, h);
    draw(canvas.cr());
    return canvas.take();
}

void menuButton(cairo_t* cr) {
    roundButton(cr, 80, hex(0xFF8A2A));
    // Three bars 12 px apart, centred on y 40, the middle of the 80 px button.
    for (double y : {28.0, 40.0, 52.0}) {
        cairo_move_to(cr, 26, y);
        cairo_line_to(cr, 54, y);
        glyphStyle(cr, 6);
    }
}

void backgroundButton(cairo_t* cr) {
    roundButton(cr, 80, hex(0x2F8FE6));
    roundedRect(cr, 20, 24, 40, 32, 5);
    whiteShape(cr);
    cairo_move_to(cr, 24, 48);
    cairo_curve_to(cr, 32, 40, 38, 52, 46, 42);
    cairo_curve_to(cr, 50, 38, 54, 44, 56, 42);
    cairo_line_to(cr, 56, 52);
    cairo_line_to(cr, 24, 52);
    cairo_close_path(cr);
    flat(cr, hex(0x5CC8F0), 2);
    ellipse(cr, 32, 33, 4, 4);
    flat(cr, hex(0xFFD23F), 1.6);
}

void foregroundButton(cairo_t* cr) {
    roundButton(cr, 80, hex(0x3DB35A));
    // Each blade starts at x on the bottom edge and ends at x + lean at the top, so the three fan
    // outward.
    for (auto [x, lean] : {std::pair{32.0, -6.0}, {40.0, 2.0}, {48.0, 8.0}}) {
        cairo_move_to(cr, x, 58);
        cairo_curve_to(cr, x - 6, 46, x + 6, 34, x + lean, 22);
        glyphStyle(cr, 6);
    }
}

void saveButton(cairo_t* cr) {
    roundButton(cr, 80, hex(0x9A55D6));
    roundedRect(cr, 20, 28, 40, 28, 6);
    whiteShape(cr);
    roundedRect(cr, 32, 22, 16, 8, 3);
    whiteShape(cr);
    ellipse(cr, 40, 42, 9, 9);
    flat(cr, hex(0x9A55D6), 3);
    ellipse(cr, 40, 42, 4, 4);
    flat(cr, hex(0x2E1E4A), 0);
}

void clearButton(cairo_t* cr) {
    roundButton(cr, 80, hex(0xE8443A));
    // A broom sweeping sparkles away.
    cairo_move_to(cr, 52, 18);
    cairo_line_to(cr, 38, 44);
    glyphStyle(cr, 5);
    polygon(cr, {{30, 40}, {46, 48}, {40, 62}, {20, 56}});
    whiteShape(cr);
    // Bristle lines start along the broom head's slanted edge, with y growing 0.4 per unit of x
    // (46, 48.4, 50.8), and all end at y 58. They build up one path that is stroked once below.
    for (double x : {27.0, 33.0, 39.0}) {
        cairo_move_to(cr, x + 2, 46 + (x - 27) * 0.4);
        cairo_line_to(cr, x - 3, 58);
    }
    setColor(cr, kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    for (auto [x, y] : {std::pair{56.0, 50.0}, {60.0, 38.0}}) {
        // An eight-point star: long arms reach 5 px out along the axes, and short points at 1.5 px
        // sit on the diagonals between them.
        polygon(cr, {{x, y - 5},
                     {x + 1.5, y - 1.5},
                     {x + 5, y},
                     {x + 1.5, y + 1.5},
                     {x, y + 5},
                     {x - 1.5, y + 1.5},
                     {x - 5, y},
                     {x - 1.5, y - 1.5}});
        whiteShape(cr);
    }
}

void homeButton(cairo_t* cr) {
    roundButton(cr, 80, hex(0xFFB21E));
    polygon(cr, {{40, 18}, {62, 38}, {56, 38}, {56, 58}, {24, 58}, {24, 38}, {18, 38}});
    whiteShape(cr);
    roundedRect(cr, 35, 44, 10, 14, 2);
    flat(cr, hex(0xFFB21E), 2);
}

void closeButton(cairo_t* cr) {
    roundButton(cr, 50, hex(0xE8443A));
    cairo_move_to(cr, 18, 18);
    cairo_line_to(cr, 32, 32);
    cairo_move_to(cr, 32, 18);
    cairo_line_to(cr, 18, 32);
    glyphStyle(cr, 5);
}

void arrowTab(cairo_t* cr, bool left) {
    // The right arrow is the left one mirrored. Translating by the 52 px picture width and then
    // scaling x by -1 maps x to 52 - x, so the same drawing lands flipped inside the picture.
    if (!left) {
        cairo_translate(cr, 52, 0);
        cairo_scale(cr, -1, 1);
    }
    roundedRect(cr, 3, 3, 46, 58, 14);
    shade(cr, hex(0x0694B6), 3);
    gloss(cr, 20, 14, 14, 5, 0, 0.3);
    polygon(cr, {{14, 32}, {36, 16}, {36, 48}});
    whiteShape(cr);
}

void backButton(cairo_t* cr) {
    roundButton(cr, 64, hex(0x2F8FE6));
    polygon(cr, {{16, 32}, {32, 18}, {32, 26}, {48, 26}, {48, 38}, {32, 38}, {32, 46}});
    whiteShape(cr);
}

void playButton(cairo_t* cr) {
    // The shadow is the same pill shape moved 2 px right and 6 px down and drawn first. The white
    // pill then covers all of it except its lower-right edge, which still ends inside the 178 by
    // 112 picture.
    roundedRect(cr, 6, 10, 168, 100, 50);
    setColor(cr, kInk, 0.3);
    cairo_fill(cr);
    roundedRect(cr, 4, 4, 168, 100, 50);
    flat(cr, kWhite, 4);
    roundedRect(cr, 12, 12, 152, 84, 42);
    shade(cr, hex(0x43C25A), 0);
    gloss(cr, 70, 28, 44, 10, 0, 0.35);
    smoothClosed(cr, {{70, 30}, {118, 54}, {70, 80}}, 0.35);
    whiteShape(cr);
    bubble(cr, 148, 26, 7);
    bubble(cr, 34, 80, 5);
}

void socialTile(cairo_t* cr, Rgb color) {
    roundedRect(cr, 3, 3, 58, 58, 14);
    shade(cr, color, 3);
    gloss(cr, 24, 14, 16, 5, 0, 0.3);
}

void facebookIcon(cairo_t* cr) {
    socialTile(cr, hex(0x3B5BB8));
    outlinedText(cr, "f", 22, 52, 46, kWhite, 4);
}

void twitterIcon(cairo_t* cr) {
    socialTile(cr, hex(0x2FA8F0));
    smoothClosed(cr,
                 {{14, 40},
                  {24, 42},
                  {18, 30},
                  {28, 34},
                  {30, 22},
                  {42, 18},
                  {50, 20},
                  {54, 16},
                  {52, 24},
                  {50, 36},
                  {40, 46},
                  {26, 48}},
                 0.6);
    whiteShape(cr);
}

void websiteIcon(cairo_t* cr) {
    socialTile(cr, hex(0x3DB35A));
    ellipse(cr, 32, 32, 19, 19);
    whiteShape(cr);
    ellipse(cr, 32, 32, 8, 19);
    cairo_move_to(cr, 13, 32);
    cairo_line_to(cr, 51, 32);
    cairo_move_to(cr, 16, 22);
    cairo_line_to(cr, 48, 22);
    cairo_move_to(cr, 16, 42);
    cairo_line_to(cr, 48, 42);
    setColor(cr, hex(0x2E8A4A));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

// The app's own icon: a clownfish-orange fish in a bubble of blue water.
void appIcon(cairo_t* cr, double size) {
    // A clear pixel all round keeps the outline from being cut by the picture's edge.
    cairo_translate(cr, 1, 1);
    // The icon is drawn in a 64-unit box. The scale maps that box onto size minus 2 pixels, for
    // example 46/64 (about 0.72) for icon_48 and 62/64 for icon_64.
    cairo_scale(cr, (size - 2) / 64.0, (size - 2) / 64.0);
    roundedRect(cr, 2, 2, 60, 60, 14);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 64);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.42, 0.84, 0.97);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.10, 0.42, 0.74);
    cairo_set_source(cr, g);
    // fill_preserve keeps the rounded square's path for the ink outline drawn next. The pattern
    // can be destroyed right away because the context keeps its own reference while the pattern is
    // the source.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    inkLine(cr, 2.5);
    FishBody b{.noseX = 10,
               .tailX = 44,
               .cy = 34,
               .halfH = 13,
               .fullness = 0.4,
               .pinch = 0.36,
               .bluntNose = 0.85};
    // The tail is drawn before the body so that the body covers its root.
    tail(cr, tailRoot(b), 0, TailKind::Round, 12, 10, hex(0xFF7A1A), 2);
    fishPath(cr, b);
    shade(cr, hex(0xFF7A1A), 0);
    // The body path is rebuilt before each use: once for its colour, once before the clipped
    // stripes, and once for the outline drawn over them.
    fishPath(cr, b);
    clipped(cr, [&] {
        // The bars run from y 10 to 60, well past the body's span of 21 to 47, so their ends
        // depend on the clipped call to trim them.
        roundedRect(cr, 20, 10, 6, 50, 3);
        flat(cr, kWhite, 1.6);
        roundedRect(cr, 33, 10, 5, 50, 2.5);
        flat(cr, kWhite, 1.6);
    });
    fishPath(cr, b);
    inkLine(cr, 2);
    eye(cr, 16, 30, 4.5, -0.25, 0, 0);
    bubble(cr, 50, 16, 4);
    bubble(cr, 56, 8, 2.5);
}

void mainLogo(cairo_t* cr) {
    // The picture-maker series mark: each letter its own colour, bobbing on a wave.
    const char* letters[] = {"P", "i", "c", "t", "a", "r", "o"};
    const Rgb colours[] = {hex(0xE8443A), hex(0xFF8A2A), hex(0xFFC928), hex(0x43C25A),
                           hex(0x2F8FE6), hex(0x9A55D6), hex(0xFF6FA8)};
    double x = 34;
    for (int i = 0; i < 7; ++i) {
        // Each baseline bobs by 8·sin(i·1.1), so the first letter sits at 112 and the second at
        // about 119.1. The tilt uses a different multiplier, so a letter's height and angle do not
        // rise and fall together.
        const double y = 112 + 8 * std::sin(i * 1.1);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, 0.06 * std::sin(i * 2.1));
        outlinedText(cr, letters[i], 0, 0, 92, colours[i], 14);
        outlinedText(cr, letters[i], 0, 0, 92, colours[i], 0.01, colours[i]);
        gloss(cr, 16, -60, 10, 4, -0.3, 0.6);
        cairo_restore(cr);
        // x advances by each letter's measured advance width plus 2 px, measured at the same size
        // of 92 used to draw it.
        x += measureText(cr, letters[i], 92).width + 2;
    }
    // A little paintbrush finishing the stroke under the letters.
    std::vector<Pt> stroke;
    // Thirteen points 30 px apart, from x 30 to 390, wobbling up to 6 px around y 150.
    for (int i = 0; i <= 12; ++i) stroke.push_back({30 + i * 30.0, 150 + 6 * std::sin(i * 1.3)});
    smoothOpen(cr, stroke);
    glyphStyle(cr, 10);
    cairo_save(cr);
    // The brush is drawn in its own rotated frame based at (400, 146), just past the stroke's last
    // point at x 390.
    cairo_translate(cr, 400, 146);
    cairo_rotate(cr, -0.7);
    roundedRect(cr, 0, -6, 58, 12, 6);
    shade(cr, hex(0xC07A3A), 3);
    roundedRect(cr, -16, -8, 20, 16, 6);
    shade(cr, hex(0xB8C4D0), 3);
    smoothClosed(cr, {{-16, -8}, {-34, -2}, {-40, 4}, {-30, 6}, {-16, 8}}, 0.8);
    shade(cr, hex(0x2F8FE6), 3);
    cairo_restore(cr);
}

void appTitle(cairo_t* cr) {
    // "Wavelorn" in sea-blue letters riding a wave, with two little fish.
    const char* title = "Wavelorn";
    // As big as fits with its thick outline clear of the picture's edges.
    double size = 118;
    // The size only ever shrinks, and only when the title at 118 is wider than 600 px, which is
    // 640 less 20 on each side. For example, a 700 px measurement gives 118 × 600/700, about 101.
    size *= std::min(1.0, (640 - 40) / measureText(cr, title, size).width);
    const TextSize t = measureText(cr, title, size);
    const double x0 = (640 - t.width) / 2;
    // A wave band behind the word.
    std::vector<Pt> band;
    // The top edge runs left to right with points alternately 10 above and below 140. The bottom
    // edge then returns right to left around 172, so the points go round the shape in order. The
    // 17 points per edge are 38.5 apart and span x 14 to 630.
    for (int i = 0; i <= 16; ++i) band.push_back({14 + i * 38.5, 140.0 + (i % 2 ? -10 : 10)});
    for (int i = 16; i >= 0; --i) band.push_back({14 + i * 38.5, 172.0 + (i % 2 ? 6 : -6)});
    smoothClosed(cr, band, 0.8);
    shade(cr, hex(0x5CC8F0), 5);
    // The first 17 points are exactly the band's top edge, reused for the white crest line.
    std::vector<Pt> crest(band.begin(), band.begin() + 17);
    smoothOpen(cr, crest);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    outlinedText(cr, title, x0, 132, size, kWhite, 20);
    // outlinedText has laid down the 20 px outline and a white fill. The text path is rebuilt here
    // with the same font, size and origin and filled with a vertical gradient, so the gradient
    // covers that white fill exactly.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x0, 132);
    cairo_text_path(cr, title);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 40, 0, 132);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.78, 0.98);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.36, 0.78);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    bubble(cr, 600, 34, 12);
    bubble(cr, 620, 62, 7);
    bubble(cr, 30, 40, 9);
}

void promoSticker(cairo_t* cr) {
    std::vector<Pt> burst;
    for (int i = 0; i < 24; ++i) {
        // Points 15° apart around the centre (76, 76) alternate between radius 72 and radius 62,
        // so the 24 points give 12 tips that stay inside the 152 px picture.
        const double a = i * kPi / 12, r = i % 2 ? 62 : 72;
        burst.push_back({76 + std::cos(a) * r, 76 + std::sin(a) * r});
    }
    smoothClosed(cr, burst, 0.3);
    shade(cr, hex(0xFFD23F), 4);
    cairo_save(cr);
    cairo_translate(cr, 76, 76);
    cairo_rotate(cr, -0.25);
    centredText(cr, "More", 0, -6, 30, hex(0xE8443A), 7);
    centredText(cr, "Apps!", 0, 28, 30, hex(0xE8443A), 7);
    cairo_restore(cr);
}

void notice(cairo_t* cr, double w, double h) {
    roundedRect(cr, 4, 4, w - 8, h - 8, 24);
    flat(cr, kWhite, 4);
}

void loading(cairo_t* cr) {
    notice(cr, 320, 110);
    outlinedText(cr, "Loading", 34, 70, 42, hex(0x2F8FE6), 8);
    // Three bubbles, each 22 px further right, 8 px higher and 2 px larger than the last.
    for (int i = 0; i < 3; ++i) bubble(cr, 244 + i * 22, 60 - i * 8, 7 + i * 2);
}

void noInternet(cairo_t* cr) {
    notice(cr, 380, 220);
    FishBody b{.noseX = 40,
               .tailX = 140,
               .cy = 80,
               .halfH = 34,
               .fullness = 0.42,
               .pinch = 0.3,
               .bluntNose = 0.8};
    tail(cr, tailRoot(b), 0.3, TailKind::Fan, 30, 26, hex(0x9AA6B4));
    fishPath(cr, b);
    shade(cr, hex(0xB8C4D2));
    eye(cr, 64, 70, 10, 0, -0.4, 0);
    cairo_move_to(cr, 52, 98);
    cairo_curve_to(cr, 58, 90, 66, 90, 72, 98);
    inkLine(cr, 3);
    outlinedText(cr, "?", 160, 80, 56, hex(0xFFC928), 8);
    outlinedText(cr, "?", 200, 60, 40, hex(0xFF8A2A), 7);
    outlinedText(cr, "No connection", 36, 180, 38, hex(0xE8443A), 8);
}

void saving(cairo_t* cr) {
    // Sits on the menu's blue panel, so it brings no panel of its own.
    roundedRect(cr, 10, 24, 70, 50, 10);
    shade(cr, hex(0xF0F4F8), 3);
    roundedRect(cr, 30, 14, 30, 14, 4);
    shade(cr, hex(0xF0F4F8), 3);
    ellipse(cr, 45, 49, 16, 16);
    flat(cr, hex(0x3A4660), 3);
    ellipse(cr, 45, 49, 8, 8);
    flat(cr, hex(0x7FC8FF), 2);
    gloss(cr, 41, 45, 3, 2);
    // The word fills the rest of the picture, its outline clear of the right edge.
    const char* word = "Saving...";
    // Shrinks the size of 40 so the word fits between x 92 and 280, which is the 290 px width less
    // 10, and never grows it. A word measuring 200 px at size 40 gives 40 × 188/200 = 37.6.
    const double size = std::min(40.0, 40 * (290 - 92 - 10) / measureText(cr, word, 40).width);
    outlinedText(cr, word, 92, 62, size, kWhite, 8);
}
}  // namespace

// Most drawing functions use fixed coordinates, so each w and h here must match the size that
// function was drawn for. roundButton and appIcon take their size as an argument.
void writeInterface(AssetWriter& out) {
    struct Item {
        const char* id;
        int w, h;
        std::function<void(cairo_t*)> draw;
    };
    const Item items[] = {
        {"assets/images/ui_Icon_Menu.png", 80, 80, menuButton},
        {"assets/images/ui_Icon_BG.png", 80, 80, backgroundButton},
        {"assets/images/ui_Icon_FG.png", 80, 80, foregroundButton},
        {"assets/images/ui_Icon_Save.png", 80, 80, saveButton},
        {"assets/images/ui_Icon_Clear.png", 80, 80, clearButton},
        {"assets/images/ui_Icon_Home.png", 80, 80, homeButton},
        {"assets/images/ui_Icon_Close.png", 50, 50, closeButton},
        {"assets/images/ui_Icon_arrowLeft.png", 52, 64, [](cairo_t* cr) { arrowTab(cr, true); }},
        {"assets/images/ui_Icon_arrowRight.png", 52, 64, [](cairo_t* cr) { arrowTab(cr, false); }},
        {"assets/images/ui_Back.png", 64, 64, backButton},
        {"assets/images/ui_Play.png", 178, 112, playButton},
        {"assets/images/ui_socialIcons_Facebook.png", 64, 64, facebookIcon},
        {"assets/images/ui_socialIcons_Twitter.png", 64, 64, twitterIcon},
        {"assets/images/ui_socialIcons_Website.png", 64, 64, websiteIcon},
        {"assets/images/icon_48.png", 48, 48, [](cairo_t* cr) { appIcon(cr, 48); }},
        {"assets/images/icon_64.png", 64, 64, [](cairo_t* cr) { appIcon(cr, 64); }},
        {"assets/images/mainLogo.png", 480, 200, mainLogo},
        {"assets/images/appTitle.png", 640, 190, appTitle},
        {"assets/images/CrossPromo_Sticker.png", 152, 152, promoSticker},
        {"assets/images/ui_Loading.png", 320, 110, loading},
        {"assets/images/ui_noInternet.png", 380, 220, noInternet},
        {"assets/images/ui_savingScene.png", 290, 96, saving},
    };
    // Each picture is drawn and passed to out.image before the next one is started, in the listed
    // order.
    for (const Item& item : items) {
        SurfacePtr p = picture(item.w, item.h, item.draw);
        out.image(item.id, p.get());
    }
}

}  // namespace assetgen
