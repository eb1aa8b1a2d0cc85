#include "ui/easing.h"

#include <algorithm>
#include <cmath>

namespace {
// One coordinate of the Bézier curve with end points 0 and 1 at parameter s.
double bezier(double s, double p1, double p2) {
  const double u = 1.0 - s;
  return 3.0 * u * u * s * p1 + 3.0 * u * s * s * p2 + s * s * s;
}
double bezierSlope(double s, double p1, double p2) {
  const double u = 1.0 - s;
  return 3.0 * u * u * p1 + 6.0 * u * s * (p2 - p1) + 3.0 * s * s * (1.0 - p2);
}
}  // namespace

double CubicBezier::operator()(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  if (t == 0.0 || t == 1.0) return t;
  // x(s) is monotonic for control x in [0, 1]: Newton steps, then bisection as a fallback.
  double s = t;
  for (int i = 0; i < 8; ++i) {
    const double error = bezier(s, x1_, x2_) - t;
    if (std::abs(error) < 1e-9) return bezier(s, y1_, y2_);
    const double slope = bezierSlope(s, x1_, x2_);
    if (std::abs(slope) < 1e-9) break;
    s -= error / slope;
  }
  double lo = 0.0, hi = 1.0;
  s = t;
  for (int i = 0; i < 60; ++i) {
    const double x = bezier(s, x1_, x2_);
    if (std::abs(x - t) < 1e-9) break;
    if (x < t)
      lo = s;
    else
      hi = s;
    s = (lo + hi) / 2.0;
  }
  return bezier(s, y1_, y2_);
}
