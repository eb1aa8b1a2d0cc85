#pragma once

#include <string_view>

// The staff passcode that opens the system settings: four digits, kept in the settings store
// under "staffPasscode" (SettingsKeys::staffPasscode).
//
// First value: "2580" (the middle column of the pad, top to bottom). While the key is absent or
// empty the passcode is that value, and the first check stores it, so the settings file always
// shows what opens the settings; change it by writing the key. A stored value is used exactly as
// stored: one that is not four digits opens nothing, since an entry never holds more than four.
//
// The passcode is never logged, and it is compared whole: the time a check takes does not depend
// on how many leading characters of the entry are right.
namespace StaffPasscode {

inline constexpr std::string_view kFirstValue = "2580";
inline constexpr int kLength = 4;

// True only when entered equals the passcode character for character. An empty entry is never
// right.
bool check(std::string_view entered);

// Equality of two texts in time that depends only on their lengths.
bool sameText(std::string_view a, std::string_view b);

}  // namespace StaffPasscode
