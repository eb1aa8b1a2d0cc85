#pragma once

#include <QPoint>
#include <QSize>
#include <QStyledItemDelegate>
#include <utility>

#include "widgets/list_view.h"

// The tile painter of a TileGridView: paints one tile from the model's data into the tile's
// place (tileRect, inside the item's rectangle).
class TileDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const final;

 protected:
  virtual void paintTile(QPainter& painter, const QRect& tile, const QModelIndex& index) const = 0;
};

// A grid of equal tiles for long lists (the menu's items): a QListView in icon mode with
// uniform item sizes, whose items run left to right in a number of columns with a gap between
// columns and none between rows; the tiles' height follows their width by a ratio. Only the
// tiles in sight are asked for and painted, however many the model holds; no widget per tile.
// Scrolled per pixel by the finger (kinetic, QScroller; no scroll bars) and the wheel. A press
// and release on one tile without scrolling in between is a tap (tileTapped, with the point
// inside the tile), however soon it follows the one before. Sizes in logical pixels.
class TileGridView : public ListView {
  Q_OBJECT
 public:
  explicit TileGridView(QWidget* parent = nullptr);

  // Takes a delegate of the view (parented to it).
  void setTileDelegate(TileDelegate* delegate);
  void setColumns(int columns, int columnGap);
  // The tiles' height: their width divided by the ratio (width : height).
  void setTileAspect(double widthOverHeight);

  int columns() const { return columns_; }
  QSize tileSize() const;
  // A tile's rectangle in the viewport's coordinates (empty for no such tile).
  QRect tileRect(int row) const;
  // The tile under a viewport point, -1 for none (also in the gaps between tiles).
  int tileAt(QPoint viewportPoint) const;
  std::pair<int, int> rowsInSightRange() const override;
  // Tiles painted by the last paint (for checks that only those in sight are painted).
  int lastPaintedCount() const { return lastPainted_; }
  void notePainted() const { ++lastPainted_; }

 Q_SIGNALS:
  void tileTapped(int row, QPoint inTile);

 protected:
  void initViewItemOption(QStyleOptionViewItem* option) const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The width of an item: the viewport's share of one column (the tile and its share of the
  // gaps).
  int itemWidth() const;
  int scrollValue() const;

  int columns_ = 1;
  int columnGap_ = 0;
  double aspect_ = 1;
  mutable int lastPainted_ = 0;
  int pressedTile_ = -1;
  QPoint pressedAt_;
  int pressedScroll_ = 0;
};
