#pragma once

#include <QCache>
#include <QFont>
#include <QString>
#include <QStringList>

// A menu tile's name broken into the lines drawn in its box of `width` logical pixels, at most
// two: the first is the longest start of the name that fits, cut back to its last space when it
// ends inside a word (at least one character, even when that does not fit); the second is the
// rest, ended with "…" where it is longer than the box. Each line is trimmed of spaces.
// One shaping of the name places the cut, whatever its length.
QStringList tileNameLines(const QString& name, const QFont& font, int width);

// The lines of names in one font and box width, each broken once (tileNameLines) and kept
// until the font or the width changes; the names last used are kept, up to a bound.
class TileNameCache {
 public:
  static constexpr int kNamesKept = 1024;

  QStringList lines(const QString& name, const QFont& font, int width);

 private:
  QFont font_;
  int width_ = -1;
  QCache<QString, QStringList> lines_{kNamesKept};
};
