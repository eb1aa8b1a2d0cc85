#include "foundation/math_helper.h"

#include <cmath>
#include <cstdint>

double MathHelper::roundDouble(double value, int places) {
  static constexpr double exact[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
  const double factor = places >= 0 && places <= 4 ? exact[places] : std::pow(10.0, places);
  const double product = value * factor;
  // Amounts far beyond any price cannot be held as a 64-bit count of the last place.
  if (!std::isfinite(product) || std::fabs(product) >= 9.2e18) return value;
  return double(std::int64_t(std::llround(product))) / factor;
}
