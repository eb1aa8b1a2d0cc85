#pragma once

// Money rounding: half away from zero on the double product, so results follow the stored
// binary value (1.005 at 2 places is 1.0, 2.675 is 2.68, 0.125 is 0.13).
class MathHelper {
 public:
  static double roundDouble(double value, int places);
};
