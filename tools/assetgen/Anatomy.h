#pragma once
// Body parts shared by the swimming creatures: a fish body that bends as it swims, tails and fins
// of several kinds, scales and spots. Everything is drawn looking left, nose at the smaller x.

#include "tools/assetgen/Paint.h"

#include <vector>

namespace assetgen {

struct FishBody {
    double noseX = 0, tailX = 100;  // nose tip and the narrow root of the tail
    double cy = 50;                 // the body's midline at rest
    double halfH = 25;              // half the body's greatest height
    double fullness = 0.4;          // where along the body it is tallest (0 nose, 1 tail)
    double pinch = 0.28;            // tail root's half height, as a share of halfH
    double noseY = 0;               // nose tip above (-) or below (+) the midline
    double topK = 1, bottomK = 1;   // back and belly height, as shares of halfH
    double bluntNose = 0.35;        // 0 pointed, 1 round
    double bend = 0;                // how far the tail end is swept up (-) or down (+), pixels
};

// The outline's points, bent by body.bend (more towards the tail).
std::vector<Pt> fishOutline(const FishBody& b);
void fishPath(cairo_t* cr, const FishBody& b);
// Where the tail joins, and its angle, following the bend.
Pt tailRoot(const FishBody& b);
double tailAngle(const FishBody& b);
// The midline height at x, following the bend; handy for placing fins and eyes.
double midlineAt(const FishBody& b, double x);
double backAt(const FishBody& b, double x);
double bellyAt(const FishBody& b, double x);

enum class TailKind { Fork, Fan, Crescent, Round };
// A tail growing to the right of root, length len and half-spread spread, turned by angle.
void tail(cairo_t* cr, Pt root, double angle, TailKind kind, double len, double spread, Rgb color,
          double lineWidth = 3.0);

// A fin from a base line on the body out through the given tip points (body coordinates).
void fin(cairo_t* cr, const std::vector<Pt>& outline, Rgb color, double lineWidth = 3.0);
// A small paddle fin hinged at pivot, pointing back-down, flapping by angle.
void paddleFin(cairo_t* cr, Pt pivot, double len, double width, double angle, Rgb color,
               double lineWidth = 2.5);
// Thin lines fanning inside a fin, for a bit of texture.
void finRays(cairo_t* cr, Pt base, const std::vector<Pt>& tips, Rgb color, double lineWidth = 1.2);
// Scallops along the body for scales (call with the body path as clip).
void scales(cairo_t* cr, double x0, double x1, double y0, double y1, double r, Rgb color);
void spots(cairo_t* cr, double x0, double x1, double y0, double y1, int count, double r0, double r1,
           Rgb color, unsigned seed, double alpha = 1.0);
// Rising bubbles for divers and sleepy fish.
void bubble(cairo_t* cr, double x, double y, double r, double alpha = 1.0);

}  // namespace assetgen

namespace assetgen {
// A closed outline around a centreline (given densely), widths[i] wide at point i; the ends are
// rounded. Good for eels, arms, tentacles and fronds.
void tubePath(cairo_t* cr, const std::vector<Pt>& centre, const std::vector<double>& widths);
// Samples a centreline: f(u) for u from 0 to 1 in n steps.
template <typename F>
std::vector<Pt> sampleLine(int n, F&& f) {
    std::vector<Pt> pts;
    for (int i = 0; i <= n; ++i) pts.push_back(f(double(i) / n));
    return pts;
}
}  // namespace assetgen
