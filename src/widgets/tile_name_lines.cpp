#include "widgets/tile_name_lines.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>

namespace {

// The start of a name shaped once on one line: the whole name, or a start of it at least three
// boxes wide (more than two lines can show), grown from 64 characters.
class ShapedStart {
 public:
  ShapedStart(const QString& name, const QFont& font, int width) : layout_(QString(), font) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout_.setTextOption(option);
    for (qsizetype length = 64;; length *= 2) {
      length_ = std::min(length, name.size());
      layout_.setText(name.left(length_));
      layout_.beginLayout();
      layout_.createLine();
      layout_.endLayout();
      if (length_ == name.size() || layout_.lineAt(0).naturalTextWidth() > 3.0 * width) break;
    }
  }

  qsizetype length() const { return length_; }
  // Where the character at `position` (0 .. length()) starts.
  qreal x(qsizetype position) const { return layout_.lineAt(0).cursorToX(int(position)); }
  // The character that covers x (length() past the end).
  qsizetype at(qreal x) const {
    return layout_.lineAt(0).xToCursor(x, QTextLine::CursorOnCharacter);
  }

 private:
  QTextLayout layout_;
  qsizetype length_ = 0;
};

}  // namespace

QStringList tileNameLines(const QString& name, const QFont& font, int width) {
  if (name.isEmpty()) return {};
  const QFontMetrics metrics(font);
  const ShapedStart shaped(name, font, width);
  // Whether the text fits the box measured alone. The shaped start rules out what is clearly
  // wider (by more than kerning or rounding at its ends could make up); the rest is measured.
  const qreal margin = metrics.height();
  const auto fits = [&](qsizetype from, qsizetype count) {
    const qsizetype to = std::min(from + count, shaped.length());
    if (shaped.x(to) - shaped.x(from) > width + margin) return false;
    return metrics.horizontalAdvance(name.sliced(from, count)) <= width;
  };

  const qsizetype size = name.size();
  if (size == 1 || fits(0, size)) return {name.trimmed()};
  // The longest start that fits (at least one character), cut back to its last space.
  qsizetype fit = std::clamp<qsizetype>(shaped.at(width), 1, size - 1);
  while (fit + 1 < size && fits(0, fit + 1)) ++fit;
  while (fit > 1 && !fits(0, fit)) --fit;
  const qsizetype space = name.left(fit + 1).lastIndexOf(u' ');
  if (space > 0) fit = space;
  QStringList lines{name.left(fit).trimmed()};

  const QString rest = name.mid(fit).trimmed();
  if (rest.isEmpty()) return lines;
  qsizetype from = fit;
  while (name[from].isSpace()) ++from;
  if (rest.size() == 1 || fits(from, rest.size())) return lines << rest;
  // Eliding the rest's start two boxes wide ends where eliding the whole rest does: both are
  // wider than the box, and the cut lies a box beyond the ellipsis.
  qsizetype shown = rest.size();
  const qreal twoBoxes = shaped.x(from) + 2.0 * width;
  if (width > margin && twoBoxes < shaped.x(shaped.length()))
    shown = std::clamp<qsizetype>(shaped.at(twoBoxes) - from, 1, rest.size());
  return lines << metrics.elidedText(rest.left(shown), Qt::ElideRight, width);
}

QStringList TileNameCache::lines(const QString& name, const QFont& font, int width) {
  if (width != width_ || font != font_) {
    lines_.clear();
    font_ = font;
    width_ = width;
  }
  if (const QStringList* kept = lines_.object(name)) return *kept;
  QStringList broken = tileNameLines(name, font, width);
  lines_.insert(name, new QStringList(broken));
  return broken;
}
