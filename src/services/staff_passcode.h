#pragma once

#include <string_view>

class Clock;
class KioskSettings;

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
//
// Guessing is slowed. After the 3rd wrong entry in a row the next entry is checked only after a
// wait of 5 s, doubled with each further wrong entry up to 1 minute; from the 10th on, each wrong
// entry locks the entry for 5 minutes, with a staff log line (never the digits). A right entry
// starts the count again. The count and the end of the wait are kept in the settings store, on
// the kiosk's wall clock, so a restart keeps them; a wait never lasts longer than the lock, even
// when the clock is set back.
namespace StaffPasscode {

inline constexpr std::string_view kFirstValue = "2580";
inline constexpr int kLength = 4;
inline constexpr int kFreeWrongEntries = 2;  // wrong entries before the first wait
inline constexpr int kLockAfter = 10;        // wrong entries that lock the entry
inline constexpr int kFirstWaitMs = 5000;
inline constexpr int kLongestWaitMs = 60000;
inline constexpr int kLockMs = 5 * 60000;
inline constexpr const char* kLockLogLine = "staff passcode entry locked for 5 minutes after ";

enum class Verdict {
  Opens,    // the right passcode: the count starts again
  Wrong,    // counted; a wait may follow
  Waiting,  // not checked: a wait or lock is still running
};

// An entry at the enter key: checked unless a wait runs, and counted. The waits run on the clock.
Verdict enter(KioskSettings& settings, const Clock& clock, std::string_view entered);
// Milliseconds before the next entry is checked; 0 when it is checked at once.
long long waitMs(KioskSettings& settings, const Clock& clock);
// Whether the running wait is a lock (10 wrong entries or more).
bool locked(KioskSettings& settings, const Clock& clock);
// The wait that follows the given number of wrong entries in a row.
int waitAfter(int wrongEntries);

// True only when entered equals the passcode character for character. An empty entry is never
// right.
bool check(KioskSettings& settings, std::string_view entered);

// Equality of two texts in time that depends only on their lengths.
bool sameText(std::string_view a, std::string_view b);

}  // namespace StaffPasscode
