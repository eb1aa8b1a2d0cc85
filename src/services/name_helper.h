#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The interface language, as the translation service reports it ("en", "zh", ...).
class AppLanguage {
 public:
  static const std::string& code();
  static void set(std::string code);
};

// Picks the name to show from a record's per-language name list: language id 1 for the English
// interface, 2 otherwise; the first matching entry counts.
class NameHelper {
 public:
  template <class Entry>
  static std::optional<std::string> currentName(
      const std::optional<std::vector<std::shared_ptr<Entry>>>& names,
      bool isVariantGroup = false) {
    if (!names) return std::string();
    const std::int64_t wanted = AppLanguage::code() == "en" ? 1 : 2;
    for (const auto& entry : *names) {
      if (!entry || entry->languageID != wanted) continue;
      if constexpr (
          requires { entry->fullName; } && requires { entry->localName; })
        return isVariantGroup ? entry->fullName : entry->localName;
      else if constexpr (requires { entry->fullName; })
        return isVariantGroup ? entry->fullName : std::nullopt;
      else
        return isVariantGroup ? std::nullopt : entry->localName;
    }
    return std::string();
  }
};
