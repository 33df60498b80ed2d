#pragma once
#include <cmath>

#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"

namespace kit {

// Affine 2D matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    void identity() { *this = Matrix(); }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    // Applies `this` first, then `m` (both as transforms of points).
    Matrix then(const Matrix& m) const {
        return {a * m.a + b * m.c,           a * m.b + b * m.d,          c * m.a + d * m.c,
                c * m.b + d * m.d,           tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    }
    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    double determinant() const { return a * d - b * c; }
    // A matrix that can be inverted and that holds only finite numbers: anything else must
    // never reach the drawing back end or the hit tests.
    bool isUsable() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(tx) && std::isfinite(ty) && determinant() != 0.0;
    }
    bool invert(Matrix& out) const {
        if (!isUsable()) return false;
        double det = determinant();
        out.a = d / det;
        out.b = -b / det;
        out.c = -c / det;
        out.d = a / det;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
    // Axis-aligned bounds of a transformed rectangle.
    Rectangle apply(const Rectangle& r) const {
        if (r.isEmpty()) return {};
        Point p[4] = {apply(Point(r.x, r.y)), apply(Point(r.right(), r.y)),
                      apply(Point(r.x, r.bottom())), apply(Point(r.right(), r.bottom()))};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::fmin(l, q.x);
            t = std::fmin(t, q.y);
            rr = std::fmax(rr, q.x);
            bb = std::fmax(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    bool operator==(const Matrix&) const = default;
};

}  // namespace kit
