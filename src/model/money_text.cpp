#include "model/money_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string fixed2Text(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  // The exact decimal expansion (glibc prints it digit for digit); rounding away from zero at the
  // third decimal then only needs that digit: a tie has nothing but zeros after it.
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, "%.40f", std::fabs(value));
  if (n <= 0 || n >= int(sizeof buffer)) return "0.00";
  std::string digits(buffer, std::size_t(n));
  const std::size_t point = digits.find('.');
  const bool up = digits[point + 3] >= '5';
  std::string kept = digits.substr(0, point) + digits.substr(point + 1, 2);  // hundredths
  if (up) {
    int i = int(kept.size()) - 1;
    for (; i >= 0; --i) {
      if (kept[std::size_t(i)] == '9') {
        kept[std::size_t(i)] = '0';
      } else {
        ++kept[std::size_t(i)];
        break;
      }
    }
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  std::string text = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
  if (value < 0) text.insert(text.begin(), '-');  // also "-0.00" for a small negative amount
  return text;
}

std::string shortestText(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string moneyText(double value) { return "$" + fixed2Text(value); }
