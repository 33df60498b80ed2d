#pragma once
// Chunky outlined words in DejaVu Sans Bold, the only font the pictures use.

#include "tools/assetgen/Paint.h"

namespace assetgen {

struct TextSize {
    double width = 0, height = 0;
};

TextSize measureText(cairo_t* cr, const char* text, double size);
// Draws text with its baseline starting at (x, y): a dark outline, then the fill.
void outlinedText(cairo_t* cr, const char* text, double x, double y, double size, Rgb fill,
                  double outline = 6, Rgb outlineColor = kInk);
// The same, centred on cx.
void centredText(cairo_t* cr, const char* text, double cx, double y, double size, Rgb fill,
                 double outline = 6, Rgb outlineColor = kInk);

}  // namespace assetgen
