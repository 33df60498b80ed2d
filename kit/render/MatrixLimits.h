#pragma once
#include <cmath>

#include "kit/geom/Matrix.h"

namespace kit::render {

// Whether a transform may be handed to cairo. Beyond Matrix::isUsable, transforms so small that
// nothing shows, or so large that cairo's fixed-point coordinates overflow, are refused too: a
// matrix cairo cannot invert would put the whole cairo_t into a permanent error state.
inline bool isDrawable(const Matrix& m) {
    if (!m.isUsable()) return false;
    double det = m.determinant();
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    constexpr double kMaxScale = 1e6, kMaxOffset = 1e8;
    return std::fabs(m.a) <= kMaxScale && std::fabs(m.b) <= kMaxScale &&
           std::fabs(m.c) <= kMaxScale && std::fabs(m.d) <= kMaxScale &&
           std::fabs(m.tx) <= kMaxOffset && std::fabs(m.ty) <= kMaxOffset;
}

}  // namespace kit::render
