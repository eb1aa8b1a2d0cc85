#pragma once

#include <cstdint>
#include <optional>

// A tip preset, or the tip the customer chose. In memory only; never written to JSON.
// A new one is the empty selection: no percentage, no amount, index -1.
struct TipSelection {
  std::optional<double> percentage;  // absent for a fixed-amount preset
  std::optional<double> amount;      // the tip in currency units, as computed
  std::int64_t index = -1;           // position among the presets shown; -1 when none is chosen
};
