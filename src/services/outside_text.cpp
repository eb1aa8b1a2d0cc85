#include "services/outside_text.h"

#include <algorithm>

QString outsideText(QStringView text, qsizetype maxLength) {
  QString out;
  if (maxLength <= 0) return out;
  out.reserve(std::min(text.size(), maxLength + 1));
  for (qsizetype i = 0; i < text.size() && out.size() <= maxLength; ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
      if (QChar::isPrint(code)) out.append(c).append(text[i + 1]);
      ++i;
    } else if (c == u'\n' || c == u'\r' || c == u'\t') {
      if (!out.isEmpty() && !out.endsWith(u' ')) out.append(u' ');
    } else if (c.isSpace() && out.isEmpty()) {
      continue;
    } else if (c.isPrint() && !c.isSurrogate()) {
      out.append(c);
    }
  }
  out = out.trimmed();
  if (out.size() > maxLength) {
    out.truncate(maxLength);
    if (out.back().isHighSurrogate()) out.chop(1);
    out = out.trimmed();
  }
  return out;
}
