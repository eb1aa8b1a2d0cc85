#include "services/outside_text.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace {

enum class Kind { Shown, LineBreak, Tab, Dropped };

struct Piece {
  Kind kind;
  qsizetype size;  // in UTF-16 code units: 2 for a surrogate pair and for "\r\n"
};

constexpr char32_t kWavingBlackFlag = 0x1F3F4;
constexpr char32_t kFirstTag = 0xE0020;
constexpr char32_t kCancelTag = 0xE007F;

bool isTag(char32_t c) { return c >= kFirstTag && c <= kCancelTag; }

// Whether a tag character after the kept text goes on a flag's tag sequence (U+1F3F4, the tags
// naming a region, U+E007F, as the flags of England, Scotland and Wales are written).
bool continuesFlag(QStringView kept) {
  if (kept.size() < 2 || !kept.back().isLowSurrogate()) return false;
  const char32_t last = QChar::surrogateToUcs4(kept[kept.size() - 2], kept.back());
  return last == kWavingBlackFlag || (isTag(last) && last != kCancelTag);
}

// Printable characters are shown; of the format characters only those that words and emoji are
// made with: the zero width non-joiner and joiner, and the tags of a flag. The others (the bidi
// embeddings, overrides, isolates and marks, invisible blanks and hyphens) and every control
// character are dropped.
Kind kindOf(char32_t c, QStringView kept) {
  if (c == 0x200C || c == 0x200D) return Kind::Shown;
  if (isTag(c)) return continuesFlag(kept) ? Kind::Shown : Kind::Dropped;
  return QChar::isPrint(c) ? Kind::Shown : Kind::Dropped;
}

// The character that starts at text[i], to go after the kept text.
Piece pieceAt(QStringView text, qsizetype i, QStringView kept) {
  const QChar c = text[i];
  const bool pairFollows = i + 1 < text.size();
  if (c.isHighSurrogate() && pairFollows && text[i + 1].isLowSurrogate())
    return {kindOf(QChar::surrogateToUcs4(c, text[i + 1]), kept), 2};
  if (c == u'\r' && pairFollows && text[i + 1] == u'\n') return {Kind::LineBreak, 2};
  if (c == u'\n' || c == u'\r') return {Kind::LineBreak, 1};
  if (c == u'\t') return {Kind::Tab, 1};
  return {c.isSurrogate() ? Kind::Dropped : kindOf(c.unicode(), kept), 1};
}

// Cuts text to at most maxLength code units at the end of a character as the reader sees it (a
// grapheme cluster: a letter with its accents, a flag, an emoji sequence). The text holds the
// whole character that starts at maxLength, which decides whether a cluster goes on there.
void cutAtCharacter(QString& text, qsizetype maxLength) {
  if (text.size() <= maxLength) return;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(maxLength);
  const qsizetype end = finder.isAtBoundary() ? maxLength : finder.toPreviousBoundary();
  text.truncate(std::max<qsizetype>(end, 0));
}

}  // namespace

QString outsideText(QStringView text, qsizetype maxLength) {
  QString out;
  if (maxLength <= 0) return out;
  out.reserve(std::min(text.size(), maxLength + 2));
  for (qsizetype i = 0; i < text.size() && out.size() <= maxLength;) {
    const Piece piece = pieceAt(text, i, out);
    if (piece.kind == Kind::LineBreak || piece.kind == Kind::Tab) {
      if (!out.isEmpty() && !out.endsWith(u' ')) out.append(u' ');
    } else if (piece.kind == Kind::Shown && !(out.isEmpty() && text[i].isSpace())) {
      out.append(text.sliced(i, piece.size));
    }
    i += piece.size;
  }
  out = out.trimmed();
  if (out.size() > maxLength) {
    cutAtCharacter(out, maxLength);
    out = out.trimmed();
  }
  return out;
}

QString typedText(QStringView text, qsizetype maxLength, bool keepLineBreaks) {
  QString out;
  if (maxLength <= 0) return out;
  out.reserve(std::min(text.size(), maxLength + 2));
  for (qsizetype i = 0; i < text.size() && out.size() <= maxLength;) {
    const Piece piece = pieceAt(text, i, out);
    if (piece.kind == Kind::Shown)
      out.append(text.sliced(i, piece.size));
    else if (piece.kind == Kind::LineBreak && keepLineBreaks)
      out.append(u'\n');
    else if (piece.kind != Kind::Dropped)
      out.append(u' ');
    i += piece.size;
  }
  cutAtCharacter(out, maxLength);
  return out;
}

bool keepTyped(QString& text, int& cursor, bool keepLineBreaks) {
  QString kept = typedText(text, text.size(), keepLineBreaks);
  if (kept == text) return false;
  const qsizetype before =
      typedText(QStringView(text).left(std::max(cursor, 0)), text.size(), keepLineBreaks).size();
  cursor = int(std::min(before, kept.size()));
  text = std::move(kept);
  return true;
}
