#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// The masked money field of the tip screen: "$ ", the whole part with "," between groups of
// three digits, ".", two decimals. The value of a text is the number that all its digits form,
// the last two being hundredths, so typing shifts digits in as on a cash register.
namespace MoneyEntry {
// Whole amounts of 13 digits or more (after rounding to a whole number) are refused.
inline constexpr std::int64_t kWholeLimit = 1'000'000'000'000;

// The value in cents of a text's digits; absent when they are far too many to be an amount.
std::optional<std::int64_t> centsOf(QStringView text);
// "$ 1,234.56" for 123456 cents.
QString format(std::int64_t cents);
// The value a changed text settles on: its own, or the last accepted one when it is refused.
std::int64_t rewrite(QStringView changedText, std::int64_t lastCents);
// The text after a digit key (the digit appended) and after backspace (the last symbol
// dropped, only while the value is at least one cent).
QString typeDigit(const QString& text, int digit);
QString backspace(const QString& text);
}  // namespace MoneyEntry
