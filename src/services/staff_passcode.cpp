#include "services/staff_passcode.h"

#include <algorithm>
#include <string>

#include "services/settings_keys.h"
#include "services/sp_util.h"

namespace StaffPasscode {

bool sameText(std::string_view a, std::string_view b) {
  const std::size_t length = std::max(a.size(), b.size());
  unsigned difference = a.size() == b.size() ? 0u : 1u;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    difference |= unsigned(x ^ y);
  }
  return difference == 0;
}

bool check(std::string_view entered) {
  std::string passcode = SpUtil::getString(SettingsKeys::staffPasscode);
  if (passcode.empty()) {
    passcode = std::string(kFirstValue);
    SpUtil::putString(SettingsKeys::staffPasscode, passcode);  // dropped when not loaded yet
  }
  return !entered.empty() && sameText(entered, passcode);
}

}  // namespace StaffPasscode
