#pragma once

#include <QString>

// The customer's contact data as the loyalty and receipt screens take it and show it: a phone
// number in the form "000-000-0000" or an e-mail address. Pure text functions.
namespace ContactEntry {

inline constexpr int kPhoneLength = 12;  // ten digits and two hyphens

// Whether a hyphen that ends the masked text stays (the receipt screen: the mask writes a typed
// hyphen back) or goes (the loyalty fields: a hyphen shows only once a digit follows it).
enum class TrailingHyphen { Keep, Drop };

// The text put through the mask "000-000-0000": walking mask and text together, a "0" takes
// the next digit (other characters are dropped), a "-" is written and also consumes a "-" of the
// text; it stops when either ends. So a hyphen appears only once something follows it, and at
// most ten digits are kept.
QString phoneMask(const QString& text, TrailingHyphen hyphen = TrailingHyphen::Keep);
// The text after one backspace: the last character dropped, then the mask again (a trailing
// hyphen written back by the mask stays until the next backspace). Empty stays empty.
QString phoneBackspace(const QString& text);
// The text after a digit typed at its end.
QString phoneAppend(const QString& text, QChar digit);
// The digits of a phone text, without its hyphens or anything else.
QString phoneDigits(const QString& text);

// Why an entry is refused, or None when it is accepted.
enum class Refusal { None, Empty, Invalid };
// A phone entry as shown: empty, shorter than twelve characters, or accepted.
Refusal checkPhone(const QString& shown);
// An e-mail entry: empty, not an address of the form
// word([-+.]word)*@word([-.]word)*.word([-.]word)* (word: letters A-Z a-z, digits, "_"), or
// accepted.
Refusal checkEmail(const QString& text);
// Whether the whole text is an e-mail address of that form.
inline bool isEmail(const QString& text) { return checkEmail(text) == Refusal::None; }

// Stored contact data shown back without showing it whole (a member's phone and e-mail).
// Every digit but the last four becomes "*", other symbols stay: "415-555-0123" gives
// "***-***-0123". A number of four digits or fewer is masked whole.
QString concealPhone(const QString& phone);
// The first symbol of the name part stays and the rest of it becomes "***"; the domain stays:
// "alice.wong@example.com" gives "a***@example.com". A text without "@" before a domain is
// masked whole as "***"; an empty text stays empty.
QString concealEmail(const QString& email);

}  // namespace ContactEntry
