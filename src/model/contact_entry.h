#pragma once

#include <QString>

// The receipt recipient as the customer enters it: a phone number in the form "000-000-0000"
// or an e-mail address.
namespace ContactEntry {

inline constexpr int kPhoneLength = 12;  // ten digits and two hyphens

// The text put through the mask "000-000-0000": walking mask and text together, a "0" takes
// the next digit (other characters are dropped), a "-" is written and also consumes a "-" of the
// text; it stops when either ends. So a hyphen appears only once something follows it, and at
// most ten digits are kept.
QString phoneMask(const QString& text);
// The text after one backspace: the last character dropped, then the mask again (a trailing
// hyphen written back by the mask stays until the next backspace). Empty stays empty.
QString phoneBackspace(const QString& text);
// The text after a digit typed at its end.
QString phoneAppend(const QString& text, QChar digit);

// Why an entry is refused, or None when it is accepted.
enum class Refusal { None, Empty, Invalid };
// A phone entry as shown: empty, shorter than twelve characters, or accepted.
Refusal checkPhone(const QString& shown);
// An e-mail entry: empty, not an address of the form
// word([-+.]word)*@word([-.]word)*.word([-.]word)* (word: letters A-Z a-z, digits, "_"), or
// accepted.
Refusal checkEmail(const QString& text);

}  // namespace ContactEntry
