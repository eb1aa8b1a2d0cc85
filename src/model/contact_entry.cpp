#include "model/contact_entry.h"

#include <QRegularExpression>

namespace ContactEntry {

namespace {
const QString kMask = QStringLiteral("000-000-0000");
}  // namespace

QString phoneMask(const QString& text) {
  QString out;
  qsizetype t = 0;
  for (qsizetype m = 0; m < kMask.size() && t < text.size();) {
    const QChar c = text.at(t);
    if (kMask.at(m) == QLatin1Char('0')) {
      if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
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
  return out;
}

QString phoneBackspace(const QString& text) {
  if (text.isEmpty()) return text;
  return phoneMask(text.left(text.size() - 1));
}

QString phoneAppend(const QString& text, QChar digit) { return phoneMask(text + digit); }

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

}  // namespace ContactEntry
