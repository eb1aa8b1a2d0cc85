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
template class nlohmann::basic_json<nlohmann::ordered_map>;
template class nlohmann::detail::serializer<Json>;

namespace {

// Events of the library's parser built into a Json. An object's members wait in a list whose
// pairs can move, and go into the object, room made for all, when it closes; a level's list
// keeps its room for the next object at that level.
class JsonBuilder {
 public:
  using string_t = Json::string_t;

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool value) { return put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return put(Json(value)); }
  bool number_float(Json::number_float_t value, const string_t&) { return put(Json(value)); }
  bool string(string_t& value) {
    ReadingRoom::take(sizeof(string_t) + ReadingRoom::textBytes(value.size()));
    return put(Json(std::move(value)));
  }
  bool binary(Json::binary_t& value) { return put(Json::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(true); }
  bool key(string_t& name) {
    ReadingRoom::take(sizeof(Json::object_t::value_type) + ReadingRoom::textBytes(name.size()));
    levels_[depth_ - 1].members.emplace_back(std::move(name), Json());
    return true;
  }
  bool end_object() {
    Level& level = levels_[--depth_];
    Json object(Json::value_t::object);
    auto& members = object.get_ref<Json::object_t&>();
    members.reserve(level.members.size());
    for (auto& [name, value] : level.members) {
      // A repeated name keeps its first place and takes the last value, as the library does.
      auto same = members.begin();
      while (same != members.end() && same->first != name) ++same;
      if (same != members.end())
        same->second = std::move(value);
      else
        members.Container::emplace_back(std::move(name), std::move(value));
    }
    level.members.clear();
    return put(std::move(object));
  }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() { return put(std::move(levels_[--depth_].array)); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  Json take() { return std::move(root_); }

 private:
  struct Level {
    bool isObject = false;
    std::vector<std::pair<std::string, Json>> members;
    Json array;
  };

  bool open(bool isObject) {
    if (depth_ == levels_.size()) levels_.emplace_back();
    Level& level = levels_[depth_++];
    level.isObject = isObject;
    if (!isObject) level.array = Json(Json::value_t::array);
    return true;
  }
  bool put(Json&& value) {
    if (depth_ == 0) {
      root_ = std::move(value);
    } else if (Level& level = levels_[depth_ - 1]; level.isObject) {
      level.members.back().second = std::move(value);
    } else {
      ReadingRoom::take(sizeof(Json));
      level.array.get_ref<Json::array_t&>().push_back(std::move(value));
    }
    return true;
  }

  std::vector<Level> levels_;
  std::size_t depth_ = 0;
  Json root_;
};

}  // namespace

Json parseJson(std::string_view text) {
  JsonBuilder builder;
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) return Json(Json::value_t::discarded);
  return builder.take();
}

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
