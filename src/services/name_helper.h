#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TranslationService;

// Picks the name to show from a record's per-language name list: language id 1 for the English
// interface, 2 otherwise; the first matching entry counts. The interface language is the one
// the caller's translations are in.
class NameHelper {
 public:
  template <class Entry>
  static std::optional<std::string> currentName(
      const std::optional<std::vector<std::shared_ptr<Entry>>>& names,
      const TranslationService& language, bool isVariantGroup = false) {
    if (!names) return std::string();
    const std::int64_t wanted = languageId(language);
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

  // 1 while the language is English, 2 otherwise.
  static std::int64_t languageId(const TranslationService& language);
};
