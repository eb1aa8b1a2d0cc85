#include "services/staff_passcode.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "foundation/clock.h"
#include "services/kiosk_settings.h"
#include "services/log_helper.h"
#include "services/settings_keys.h"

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

bool check(KioskSettings& settings, std::string_view entered) {
  std::string passcode = settings.getString(SettingsKeys::staffPasscode);
  if (passcode.empty()) {
    passcode = std::string(kFirstValue);
    settings.putString(SettingsKeys::staffPasscode, passcode);
  }
  return !entered.empty() && sameText(entered, passcode);
}

namespace {

long long storedNumber(const KioskSettings& settings, std::string_view key) {
  const std::string text = settings.getString(key);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

int wrongEntries(const KioskSettings& settings) {
  return int(std::clamp<long long>(storedNumber(settings, SettingsKeys::passcodeWrongEntries), 0,
                                   1000000));
}

long long nowMs(const Clock& clock) { return clock.nowMs(); }

// until - now, saturated: an end edited by hand to the edge of the range stays as far off.
long long msUntil(long long until, long long now) {
  using Limits = std::numeric_limits<long long>;
  if (now > 0 && until < Limits::min() + now) return Limits::min();
  if (now < 0 && until > Limits::max() + now) return Limits::max();
  return until - now;
}

}  // namespace

int waitAfter(int wrong) {
  if (wrong >= kLockAfter) return kLockMs;
  if (wrong <= kFreeWrongEntries) return 0;
  const int doublings = wrong - kFreeWrongEntries - 1;
  return doublings >= 4 ? kLongestWaitMs : std::min(kLongestWaitMs, kFirstWaitMs << doublings);
}

long long waitMs(KioskSettings& settings, const Clock& clock) {
  const long long now = nowMs(clock);
  long long until = storedNumber(settings, SettingsKeys::passcodeBlockedUntil);
  // Further off than any wait: the clock was set back (or the end edited). The lock runs from
  // now instead.
  if (msUntil(until, now) > kLockMs) {
    until = now + kLockMs;
    settings.putString(SettingsKeys::passcodeBlockedUntil, std::to_string(until));
  }
  return std::max(0LL, msUntil(until, now));
}

bool locked(KioskSettings& settings, const Clock& clock) {
  return waitMs(settings, clock) > 0 && wrongEntries(settings) >= kLockAfter;
}

Verdict enter(KioskSettings& settings, const Clock& clock, std::string_view entered) {
  if (waitMs(settings, clock) > 0) return Verdict::Waiting;
  if (check(settings, entered)) {
    settings.putString(SettingsKeys::passcodeWrongEntries, "0");
    settings.putString(SettingsKeys::passcodeBlockedUntil, "");
    return Verdict::Opens;
  }
  const int wrong = wrongEntries(settings) + 1;
  settings.putString(SettingsKeys::passcodeWrongEntries, std::to_string(wrong));
  if (const int wait = waitAfter(wrong); wait > 0)
    settings.putString(SettingsKeys::passcodeBlockedUntil, std::to_string(nowMs(clock) + wait));
  if (wrong >= kLockAfter)
    LogHelper::logError(kLockLogLine + std::to_string(wrong) + " wrong entries in a row");
  return Verdict::Wrong;
}

}  // namespace StaffPasscode
