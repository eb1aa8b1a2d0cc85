#include "foundation/iso_date_time.h"

namespace {

// A cursor over the text; every reader consumes only on success.
struct Cursor {
  std::string_view text;
  std::size_t pos = 0;

  bool atEnd() const { return pos == text.size(); }
  bool peek(char c) const { return pos < text.size() && text[pos] == c; }
  bool take(char c) {
    if (!peek(c)) return false;
    ++pos;
    return true;
  }
  bool digitAt(std::size_t i) const { return i < text.size() && text[i] >= '0' && text[i] <= '9'; }
  // Exactly n digits.
  std::optional<int> digits(std::size_t n) {
    int value = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!digitAt(pos + i)) return std::nullopt;
      value = value * 10 + (text[pos + i] - '0');
    }
    pos += n;
    return value;
  }
  // Exactly two digits, after an optional colon; nothing is consumed when they are missing.
  std::optional<int> colonPair() {
    const std::size_t start = pos;
    take(':');
    if (auto v = digits(2)) return v;
    pos = start;
    return std::nullopt;
  }
};

struct TimeParts {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  std::optional<int> offsetSeconds;  // set when the text names a zone
};

// Time and zone after the "T" or blank, up to the end of the text.
std::optional<TimeParts> readTime(Cursor c) {
  TimeParts t;
  auto hour = c.digits(2);
  if (!hour) return std::nullopt;
  t.hour = *hour;
  if (auto minute = c.colonPair()) {
    t.minute = *minute;
    if (auto second = c.colonPair()) {
      t.second = *second;
      if (c.peek('.') || c.peek(',')) {
        if (!c.digitAt(c.pos + 1)) return std::nullopt;
        ++c.pos;
        int ms = 0, count = 0;
        while (c.digitAt(c.pos)) {
          if (count < 3) ms = ms * 10 + (c.text[c.pos] - '0');
          ++count;
          ++c.pos;
        }
        for (; count < 3; ++count) ms *= 10;
        t.millisecond = ms;
      }
    }
  }
  if (!c.atEnd()) {
    c.take(' ');
    if (c.take('Z') || c.take('z')) {
      t.offsetSeconds = 0;
    } else {
      const bool negative = c.peek('-');
      if (!c.take('-') && !c.take('+')) return std::nullopt;
      auto zoneHour = c.digits(2);
      if (!zoneHour) return std::nullopt;
      const int zoneMinute = c.colonPair().value_or(0);
      if (*zoneHour > 23 || zoneMinute > 59) return std::nullopt;
      const int offset = *zoneHour * 3600 + zoneMinute * 60;
      t.offsetSeconds = negative ? -offset : offset;
    }
  }
  if (!c.atEnd()) return std::nullopt;
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

// Date and time with a year of exactly yearDigits digits.
std::optional<QDateTime> readWithYear(std::string_view text, std::size_t yearDigits) {
  Cursor c{text};
  const bool negative = c.peek('-');
  if (!c.take('-')) c.take('+');
  auto year = c.digits(yearDigits);
  if (!year) return std::nullopt;
  c.take('-');
  auto month = c.digits(2);
  if (!month) return std::nullopt;
  c.take('-');
  auto day = c.digits(2);
  if (!day) return std::nullopt;

  TimeParts time;
  if (!c.atEnd()) {
    if (!c.take('T') && !c.take(' ')) return std::nullopt;
    auto parsed = readTime(c);
    if (!parsed) return std::nullopt;
    time = *parsed;
  }

  // ISO years count a year 0; QDate goes from 1 BC (-1) to 1 AD.
  int y = negative ? -*year : *year;
  if (y <= 0) --y;
  const QDate date(y, *month, *day);
  if (!date.isValid()) return std::nullopt;
  const QTime clock(time.hour, time.minute, time.second, time.millisecond);
  if (!time.offsetSeconds) return QDateTime(date, clock, Qt::LocalTime);
  return QDateTime(date, clock, Qt::UTC).addSecs(-*time.offsetSeconds);
}

}  // namespace

std::optional<QDateTime> parseIsoDateTime(std::string_view text) {
  // The longest year that lets the rest of the text read wins, as with a greedy pattern.
  for (std::size_t yearDigits = 6; yearDigits >= 4; --yearDigits)
    if (auto result = readWithYear(text, yearDigits)) return result;
  return std::nullopt;
}
