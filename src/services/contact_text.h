#pragma once

#include <QString>

// The customer's contact entries as the loyalty and receipt screens keep them.
namespace ContactText {

// The phone text rebuilt against the mask "000-000-0000": each digit fills the next "0", the
// mask's "-" is put in by itself when a digit follows it, any other symbol is dropped, and at
// most ten digits are kept. "4155" gives "415-5"; "415" gives "415".
QString maskPhone(const QString& text);
// The digits of a phone text, without its hyphens or anything else.
QString phoneDigits(const QString& text);
// Whether the whole text is an e-mail address of the form the screens accept.
bool isEmail(const QString& text);

}  // namespace ContactText
