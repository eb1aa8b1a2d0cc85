#include "model/contact_entry.h"

#include <QRegularExpression>

namespace ContactEntry {

namespace {
const QString kMask = QStringLiteral("000-000-0000");

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}  // namespace

QString phoneMask(const QString& text, TrailingHyphen hyphen) {
  QString out;
  qsizetype t = 0;
  for (qsizetype m = 0; m < kMask.size() && t < text.size();) {
    const QChar c = text.at(t);
    if (kMask.at(m) == QLatin1Char('0')) {
      if (isAsciiDigit(c)) {
        out += c;
        ++m;
      }
      ++t;
    } else {
      out += kMask.at(m);
      ++m;
      if (c == kMask.at(m - 1)) ++t;
    }
  }
  if (hyphen == TrailingHyphen::Drop && out.endsWith(QLatin1Char('-'))) out.chop(1);
  return out;
}

QString phoneBackspace(const QString& text) {
  if (text.isEmpty()) return text;
  return phoneMask(text.left(text.size() - 1));
}

QString phoneAppend(const QString& text, QChar digit) { return phoneMask(text + digit); }

QString phoneDigits(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (isAsciiDigit(c)) digits += c;
  return digits;
}

Refusal checkPhone(const QString& shown) {
  if (shown.isEmpty()) return Refusal::Empty;
  return shown.size() < kPhoneLength ? Refusal::Invalid : Refusal::None;
}

Refusal checkEmail(const QString& text) {
  if (text.isEmpty()) return Refusal::Empty;
  // \w spelled out: Qt's \w would also take letters beyond A-Z.
  // Anchored as a whole: "$" alone would also allow a final line break.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
      QStringLiteral("[A-Za-z0-9_]+([-+.][A-Za-z0-9_]+)*@[A-Za-z0-9_]+([-.][A-Za-z0-9_]+)*"
                     "\\.[A-Za-z0-9_]+([-.][A-Za-z0-9_]+)*")));
  return pattern.match(text).hasMatch() ? Refusal::None : Refusal::Invalid;
}

QString concealPhone(const QString& phone) {
  int digits = 0;
  for (const QChar c : phone) digits += c.isDigit() ? 1 : 0;
  const int shown = digits > 4 ? 4 : 0;
  QString out;
  int seen = 0;
  for (const QChar c : phone) {
    if (!c.isDigit()) {
      out += c;
      continue;
    }
    ++seen;
    out += seen > digits - shown ? c : QLatin1Char('*');
  }
  return out;
}

QString concealEmail(const QString& email) {
  if (email.isEmpty()) return {};
  const qsizetype at = email.lastIndexOf(QLatin1Char('@'));
  if (at <= 0 || at == email.size() - 1) return QStringLiteral("***");
  return email.left(1) + QStringLiteral("***") + email.mid(at);
}

}  // namespace ContactEntry
