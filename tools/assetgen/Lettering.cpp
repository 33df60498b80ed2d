/*
 * Measures and draws outlined text in one bold sans font. Each function selects the font and size
 * itself, so callers need not set any font state first. Centring measures the advance width and
 * hands the shifted start point to the outlined drawer.
 */
#include "tools/assetgen/Lettering.h"

namespace assetgen {
namespace {
void useFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}
}  // namespace

TextSize measureText(cairo_t* cr, const char* text, double size) {
    useFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // The width is the advance, meaning where following text would start, not the inked extent.
    // The height is the height of the ink.
    return {e.x_advance, e.height};
}

void outlinedText(cairo_t* cr, const char* text, double x, double y, double size, Rgb fill,
                  double outline, Rgb outlineColor) {
    useFont(cr, size);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    setColor(cr, outlineColor);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking before filling lets the fill cover the inner half of the outline, so only outline/2
    // of ink shows outside the letters.
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

void centredText(cairo_t* cr, const char* text, double cx, double y, double size, Rgb fill,
                 double outline, Rgb outlineColor) {
    const TextSize s = measureText(cr, text, size);
    outlinedText(cr, text, cx - s.width / 2, y, size, fill, outline, outlineColor);
}

}  // namespace assetgen
