#include "model/money_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The first digits of the exact decimal expansion of magnitude (glibc prints it digit for digit),
// rounded to two decimals half away from zero: only the third decimal decides, since a tie has
// nothing but zeros after it. Returns the integer part and the two decimals as one digit string.
std::string exactHundredths(double magnitude, int fractionDigits) {
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*f", fractionDigits, magnitude);
  if (n <= 0 || n >= int(sizeof buffer)) return "000";
  const std::string digits(buffer, std::size_t(n));
  const std::size_t point = digits.find('.');
  std::string kept = digits.substr(0, point) + digits.substr(point + 1, 2);
  if (digits[point + 3] >= '5') {
    int i = int(kept.size()) - 1;
    for (; i >= 0 && kept[std::size_t(i)] == '9'; --i) kept[std::size_t(i)] = '0';
    if (i < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[std::size_t(i)];
  }
  return kept;
}

// The magnitude in hundredths, rounded half away from zero on its exact value; nothing for
// amounts of ten million and more, where the product's last place grows too coarse to judge.
std::optional<std::int64_t> hundredths(double magnitude) {
  if (!(magnitude < 1e7)) return std::nullopt;
  const double scaled = magnitude * 100.0;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  // Away from a half the product's last-place error cannot change the outcome, also next to a
  // whole number, where both sides round to it.
  if (std::fabs(fraction - 0.5) > 1e-6) return std::int64_t(whole) + (fraction > 0.5 ? 1 : 0);
  // Within 1e-6 of a half: a double that is not the half itself lies more than 1e-21 from it, so
  // 25 digits tell the two apart.
  const std::string kept = exactHundredths(magnitude, 25);
  std::int64_t count = 0;
  std::from_chars(kept.data(), kept.data() + kept.size(), count);
  return count;
}

}  // namespace

std::string fixed2Text(double value) {
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  const double magnitude = std::fabs(value);
  std::string kept;
  if (const auto count = hundredths(magnitude)) {
    kept = std::to_string(*count);
    if (kept.size() < 3) kept.insert(0, 3 - kept.size(), '0');
  } else {
    kept = exactHundredths(magnitude, 40);
  }
  std::string text = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
  if (value < 0) text.insert(text.begin(), '-');  // also "-0.00" for a small negative amount
  return text;
}

double roundFixed2(double value) {
  if (!std::isfinite(value)) return value;
  if (const auto count = hundredths(std::fabs(value))) {
    const double rounded = double(*count) / 100.0;  // the double nearest the decimal, as read back
    return value < 0 ? -rounded : rounded;
  }
  return std::strtod(fixed2Text(value).c_str(), nullptr);
}

std::string shortestText(double value) {
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string moneyText(double value) { return "$" + fixed2Text(value); }

QString moneyLabel(double value) { return QString::fromStdString(moneyText(value)); }
