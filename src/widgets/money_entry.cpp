#include "widgets/money_entry.h"

#include <algorithm>

namespace MoneyEntry {

namespace {
constexpr int kMaxDigits = 17;  // beyond any amount the limit lets through
}

std::optional<std::int64_t> centsOf(QStringView text) {
  std::int64_t cents = 0;
  int digits = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') continue;
    if (digits > 0 || c != u'0') ++digits;
    if (digits > kMaxDigits) return std::nullopt;
    cents = cents * 10 + (c.unicode() - u'0');
  }
  return cents;
}

QString format(std::int64_t cents) {
  if (cents < 0) cents = 0;
  QString whole = QString::number(cents / 100);
  for (int at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, u',');
  return QStringLiteral("$ %1.%2").arg(whole).arg(int(cents % 100), 2, 10, QLatin1Char('0'));
}

std::int64_t rewrite(QStringView changedText, std::int64_t lastCents) {
  const std::optional<std::int64_t> cents = centsOf(changedText);
  if (!cents || (*cents + 50) / 100 >= kWholeLimit) return lastCents;
  return *cents;
}

QString typeDigit(const QString& text, int digit) {
  return text + QChar(u'0' + std::clamp(digit, 0, 9));
}

QString backspace(const QString& text) {
  const std::optional<std::int64_t> cents = centsOf(text);
  if (text.isEmpty() || (cents && *cents < 1)) return text;
  return text.chopped(1);
}

}  // namespace MoneyEntry
