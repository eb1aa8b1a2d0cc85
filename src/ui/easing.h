#pragma once

// Animation curves: cubic Bézier timing functions from (0,0) to (1,1), as in CSS.
class CubicBezier {
 public:
  constexpr CubicBezier(double x1, double y1, double x2, double y2)
      : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

  // The curve's value at time t in [0, 1] (t is clamped).
  double operator()(double t) const;

 private:
  double x1_, y1_, x2_, y2_;
};

namespace Easing {
inline constexpr CubicBezier easeIn{0.42, 0.0, 1.0, 1.0};
inline constexpr CubicBezier easeOut{0.0, 0.0, 0.58, 1.0};
inline constexpr CubicBezier easeInOutBack{0.68, -0.55, 0.265, 1.55};
inline constexpr CubicBezier fastOutSlowIn{0.4, 0.0, 0.2, 1.0};
}  // namespace Easing
