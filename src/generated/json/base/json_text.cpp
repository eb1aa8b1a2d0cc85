#include "generated/json/base/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

template nlohmann::json nlohmann::json::parse<const char*>(const char*, const char*,
                                                           nlohmann::json::parser_callback_t, bool,
                                                           bool);

std::string doubleText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  // Shortest round-trip digits and decimal exponent, then laid out as plain or exponent text.
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string sci(buffer, end);
  const bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  const auto ePos = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + ePos + 1);
  std::string digits = sci.substr(0, ePos);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());

  std::string out;
  const int count = int(digits.size());
  if (exponent >= 21 || exponent < -6) {
    out = digits.substr(0, 1);
    if (count > 1) out += "." + digits.substr(1);
    out += exponent >= 0 ? "e+" : "e-";
    out += std::to_string(std::abs(exponent));
  } else if (exponent < 0) {
    out = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
  } else if (count <= exponent + 1) {
    out = digits + std::string(std::size_t(exponent + 1 - count), '0') + ".0";
  } else {
    out = digits.substr(0, std::size_t(exponent + 1)) + "." +
          digits.substr(std::size_t(exponent + 1));
  }
  return negative ? "-" + out : out;
}

namespace {

// depth: the levels of lists and maps around value.
void writeText(const Json& value, std::size_t depth, std::string& out) {
  switch (value.type()) {
    case Json::value_t::null:
      out += "null";
      return;
    case Json::value_t::string:
      out += value.get_ref<const std::string&>();
      return;
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::number_integer:
      out += std::to_string(value.get<std::int64_t>());
      return;
    case Json::value_t::number_unsigned:
      out += std::to_string(value.get<std::uint64_t>());
      return;
    case Json::value_t::number_float:
      out += doubleText(value.get<double>());
      return;
    case Json::value_t::array:
    case Json::value_t::object:
      break;
    default:
      out += value.dump();
      return;
  }
  if (depth >= maxJsonDepth) {
    out += "...";
    return;
  }
  const bool isArray = value.is_array();
  out += isArray ? '[' : '{';
  bool first = true;
  for (const auto& [key, element] : value.items()) {
    if (!first) out += ", ";
    first = false;
    if (!isArray) out += key + ": ";
    writeText(element, depth + 1, out);
  }
  out += isArray ? ']' : '}';
}

}  // namespace

bool jsonDeeperThan(const Json& value, std::size_t maxDepth) {
  if (!value.is_structured()) return false;
  std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 1}};
  while (!pending.empty()) {
    const auto [next, depth] = pending.back();
    pending.pop_back();
    if (depth > maxDepth) return true;
    for (const Json& child : *next)
      if (child.is_structured()) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

bool jsonTextDeeperThan(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

std::string jsonText(const Json& value) {
  std::string out;
  writeText(value, 0, out);
  return out;
}
