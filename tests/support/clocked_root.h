#pragma once

#include "route/kiosk_root.h"
#include "test_clock.h"

// What a root is given to run on the test's clock, with this machine's own world otherwise.
inline KioskRoot::Options onClock(TestClock& clock) {
  KioskRoot::Options options;
  options.clock = &clock;
  return options;
}
