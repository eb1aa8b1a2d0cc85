#include "services/contact_text.h"

#include <QRegularExpression>

namespace ContactText {

QString maskPhone(const QString& text) {
  static const QString mask = QStringLiteral("000-000-0000");
  QString out;
  int at = 0;  // the next position of the mask
  for (const QChar symbol : text) {
    if (at >= mask.size()) break;
    if (mask[at] == '-') {
      // A typed hyphen stands for the mask's own; a digit gets the hyphen put in before it.
      if (symbol == '-') {
        out += '-';
        ++at;
        continue;
      }
      if (!symbol.isDigit() || symbol.unicode() > '9') continue;
      out += '-';
      ++at;
    }
    if (symbol >= '0' && symbol <= '9') {
      out += symbol;
      ++at;
    }
  }
  if (out.endsWith('-')) out.chop(1);  // a hyphen shows only once a digit follows it
  return out;
}

QString phoneDigits(const QString& text) {
  QString digits;
  for (const QChar symbol : text)
    if (symbol >= '0' && symbol <= '9') digits += symbol;
  return digits;
}

bool isEmail(const QString& text) {
  // \w as ASCII letters, digits and "_".
  static const QRegularExpression pattern(QStringLiteral(
      "^[A-Za-z0-9_]+([-+.][A-Za-z0-9_]+)*@[A-Za-z0-9_]+([-.][A-Za-z0-9_]+)*\\.[A-Za-z0-9_]+"
      "([-.][A-Za-z0-9_]+)*$"));
  return pattern.match(text).hasMatch();
}

}  // namespace ContactText
