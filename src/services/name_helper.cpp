#include "services/name_helper.h"

namespace {
std::string& language() {
  static std::string code = "en";
  return code;
}
}  // namespace

const std::string& AppLanguage::code() { return language(); }

void AppLanguage::set(std::string code) { language() = std::move(code); }
