#include "services/contact_mask.h"

namespace ContactMask {

QString phone(const QString& phone) {
  int digits = 0;
  for (const QChar symbol : phone) digits += symbol.isDigit() ? 1 : 0;
  const int shown = digits > 4 ? 4 : 0;
  QString out;
  int seen = 0;
  for (const QChar symbol : phone) {
    if (!symbol.isDigit()) {
      out += symbol;
      continue;
    }
    ++seen;
    out += seen > digits - shown ? symbol : QChar('*');
  }
  return out;
}

QString email(const QString& email) {
  if (email.isEmpty()) return {};
  const qsizetype at = email.lastIndexOf('@');
  if (at <= 0 || at == email.size() - 1) return QStringLiteral("***");
  return email.left(1) + QStringLiteral("***") + email.mid(at);
}

}  // namespace ContactMask
