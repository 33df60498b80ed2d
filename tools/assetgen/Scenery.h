#pragma once
// Pieces of underwater scenery for the full-screen pictures: water, light rays, drifting specks,
// sandy floors, rocks, weeds and far-away silhouettes.

#include "tools/assetgen/Paint.h"

namespace assetgen {

inline constexpr int kScreenW = 1024;
inline constexpr int kScreenH = 768;

void water(cairo_t* cr, double top, double bottom, Rgb upper, Rgb lower, double width = kScreenW);
void lightRays(cairo_t* cr, double fromX, double spread, double height, double alpha,
               unsigned seed);
void specks(cairo_t* cr, double y0, double y1, int count, Rgb color, double alpha, unsigned seed);
// A sandy floor whose surface runs at about y, with gentle hills.
void sandFloor(cairo_t* cr, double y, Rgb sand, unsigned seed, double height = kScreenH);
void rock(cairo_t* cr, double x, double baseY, double w, double h, Rgb color, unsigned seed,
          bool outline = true);
// A weed frond rooted at (x, baseY).
void weed(cairo_t* cr, double x, double baseY, double height, double lean, Rgb color,
          bool outline = true, double width = 18);
void fishSilhouette(cairo_t* cr, double x, double y, double len, Rgb color, double alpha,
                    bool facesLeft = true);
void bubbleColumn(cairo_t* cr, double x, double y0, double y1, int count, unsigned seed);

}  // namespace assetgen
