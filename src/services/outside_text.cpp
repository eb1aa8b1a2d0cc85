#include "services/outside_text.h"

#include <algorithm>

namespace {

enum class Kind { Shown, LineBreak, Tab, Dropped };

struct Piece {
  Kind kind;
  qsizetype size;  // in UTF-16 code units: 2 for a surrogate pair and for "\r\n"
};

// The character that starts at text[i].
Piece pieceAt(QStringView text, qsizetype i) {
  const QChar c = text[i];
  const bool pairFollows = i + 1 < text.size();
  if (c.isHighSurrogate() && pairFollows && text[i + 1].isLowSurrogate())
    return {QChar::isPrint(QChar::surrogateToUcs4(c, text[i + 1])) ? Kind::Shown : Kind::Dropped,
            2};
  if (c == u'\r' && pairFollows && text[i + 1] == u'\n') return {Kind::LineBreak, 2};
  if (c == u'\n' || c == u'\r') return {Kind::LineBreak, 1};
  if (c == u'\t') return {Kind::Tab, 1};
  return {c.isPrint() && !c.isSurrogate() ? Kind::Shown : Kind::Dropped, 1};
}

}  // namespace

QString outsideText(QStringView text, qsizetype maxLength) {
  QString out;
  if (maxLength <= 0) return out;
  out.reserve(std::min(text.size(), maxLength + 1));
  for (qsizetype i = 0; i < text.size() && out.size() <= maxLength;) {
    const Piece piece = pieceAt(text, i);
    if (piece.kind == Kind::LineBreak || piece.kind == Kind::Tab) {
      if (!out.isEmpty() && !out.endsWith(u' ')) out.append(u' ');
    } else if (piece.kind == Kind::Shown && !(out.isEmpty() && text[i].isSpace())) {
      out.append(text.sliced(i, piece.size));
    }
    i += piece.size;
  }
  out = out.trimmed();
  if (out.size() > maxLength) {
    out.truncate(maxLength);
    if (out.back().isHighSurrogate()) out.chop(1);
    out = out.trimmed();
  }
  return out;
}

QString typedText(QStringView text, qsizetype maxLength, bool keepLineBreaks) {
  QString out;
  if (maxLength <= 0) return out;
  out.reserve(std::min(text.size(), maxLength));
  for (qsizetype i = 0; i < text.size();) {
    const Piece piece = pieceAt(text, i);
    QStringView kept;
    if (piece.kind == Kind::Shown)
      kept = text.sliced(i, piece.size);
    else if (piece.kind == Kind::LineBreak && keepLineBreaks)
      kept = u"\n";
    else if (piece.kind != Kind::Dropped)
      kept = u" ";
    if (out.size() + kept.size() > maxLength) break;
    out.append(kept);
    i += piece.size;
  }
  return out;
}
