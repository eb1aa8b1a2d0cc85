#pragma once

#include <QColor>
#include <QLayout>
#include <QString>
#include <vector>

#include "widgets/tap_area.h"

class Clock;
class ClockAnimation;

// A choice of the option screens: a name over a price on a rounded face, drawn from what the
// order line holds (the tile keeps no selection of its own).
//  - Filled (variants, requests, sizes): chosen, the primary colour with white texts; otherwise
//    white with a blue-grey name and the price in the primary colour.
//  - Outlined (options, combo items, combo modifiers): a white face whose card has a 5-unit accent
//    border while chosen, the name in the primary colour; a count badge "x<n>" at the top-right
//    corner while the count is 1 or more, fading in and out over 300 ms.
class ChoiceTile : public TapArea {
  Q_OBJECT
 public:
  enum class Look { Filled, Outlined };

  // The count badge fades on clock.
  ChoiceTile(Clock& clock, Look look, QWidget* parent = nullptr);

  // An empty price leaves the price row out.
  void setTexts(const QString& name, const QString& price);
  void setChosen(bool chosen);
  void setCount(int count);

  QString price() const { return price_; }
  bool isChosen() const { return chosen_; }
  int count() const { return count_; }
  // "x<n>" while the count is 1 or more, else empty.
  QString badgeText() const;
  static constexpr int kBadgeFadeMs = 300;
  // The badge's opacity as drawn now: 0 hidden, 1 shown, between while it fades.
  double badgeOpacity() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
  QString name_;
  QString price_;
  bool chosen_ = false;
  int count_ = 0;
  int fadingCount_ = 0;  // the count a vanishing badge still shows
  ClockAnimation* badge_;
  double nameUnits_;
  double priceUnits_;
};

// The minus and plus buttons under a choice tile: equal widths, 10 units apart. Minus is enabled
// only while the count is 1 or more (primary colour, else light grey); plus always.
class ChoiceStepper : public QWidget {
  Q_OBJECT
 public:
  explicit ChoiceStepper(QWidget* parent = nullptr);

  void setCount(int count);
  TapArea* minus() const { return minus_; }
  TapArea* plus() const { return plus_; }

 private:
  TapArea* minus_;
  TapArea* plus_;
};

// A grid cell holding `tile` over its optional `stepper` (60 units high), named after the tile
// with "_cell"; both are moved into the cell.
QWidget* choiceCell(ChoiceTile* tile, ChoiceStepper* stepper, QWidget* parent);

// A round-cornered button with a KelIcons glyph in white on a colour: the primary colour while
// enabled, light grey when disabled unless a disabled colour is given.
class GlyphButton : public TapArea {
  Q_OBJECT
 public:
  GlyphButton(uint codePoint, QWidget* parent = nullptr);
  void setColors(QColor enabled, QColor disabled);
  void setRadiusUnits(double units) { radiusUnits_ = units; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint codePoint_;
  QColor enabled_;
  QColor disabled_;
  double radiusUnits_ = 10;
};

// Cells in rows of a fixed number of columns, gaps in design units; each cell's width over its
// height is the aspect (1 for square cells). The height follows the width.
class TileGridLayout : public QLayout {
  Q_OBJECT
 public:
  TileGridLayout(int columns, double columnGapUnits, double rowGapUnits, double aspect,
                 QWidget* parent = nullptr);
  ~TileGridLayout() override;

  // A place for a cell left empty: the next widget goes one cell further.
  void addEmptyCell();

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override { return int(items_.size()); }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

 private:
  QSize cellSize(int width) const;

  int columns_;
  double columnGap_;
  double rowGap_;
  double aspect_;
  std::vector<QLayoutItem*> items_;  // a null item: an empty cell
};
