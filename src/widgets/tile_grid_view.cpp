#include "widgets/tile_grid_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

QSize TileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return option.decorationSize;  // the item's size, which the view puts there
}

void TileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const auto* view = qobject_cast<const TileGridView*>(option.widget);
  if (!view) return;
  view->notePainted();
  painter->save();
  paintTile(*painter, view->tileRect(index.row()), index);
  painter->restore();
}

TileGridView::TileGridView(QWidget* parent) : ListView(parent) {
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setUniformItemSizes(true);  // one tile's size stands for all: no pass over the whole model
  setLayoutMode(QListView::SinglePass);
  setResizeMode(QListView::Adjust);
  setSpacing(0);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  viewport()->setAutoFillBackground(false);
}

void TileGridView::setTileDelegate(TileDelegate* delegate) {
  delegate->setParent(this);
  setItemDelegate(delegate);
}

void TileGridView::setColumns(int columns, int columnGap) {
  columns_ = std::max(1, columns);
  columnGap_ = std::max(0, columnGap);
  scheduleDelayedItemsLayout();
}

void TileGridView::setTileAspect(double widthOverHeight) {
  if (widthOverHeight <= 0 || widthOverHeight == aspect_) return;
  aspect_ = widthOverHeight;
  scheduleDelayedItemsLayout();
}

// The layout starts a new line when an item would reach the viewport's last pixel column.
int TileGridView::itemWidth() const { return std::max(1, (viewport()->width() - 1) / columns_); }

QSize TileGridView::tileSize() const {
  const int width = std::max(1, (viewport()->width() - (columns_ - 1) * columnGap_) / columns_);
  return QSize(width, std::max(1, int(width / aspect_)));
}

int TileGridView::scrollValue() const { return verticalScrollBar()->value(); }

void TileGridView::initViewItemOption(QStyleOptionViewItem* option) const {
  QListView::initViewItemOption(option);
  // The delegate's size hint: the item's share of the width at the tiles' height.
  option->decorationSize = QSize(itemWidth(), tileSize().height());
}

QRect TileGridView::tileRect(int row) const {
  if (!model() || row < 0 || row >= model()->rowCount(rootIndex())) return QRect();
  const QRect item = visualRect(model()->index(row, 0, rootIndex()));
  if (!item.isValid()) return QRect();
  const QSize size = tileSize();
  const int column = row % columns_;
  return QRect(column * (size.width() + columnGap_), item.y(), size.width(), size.height());
}

int TileGridView::tileAt(QPoint point) const {
  const QModelIndex index = indexAt(point);
  if (!index.isValid()) return -1;
  return tileRect(index.row()).contains(point) ? index.row() : -1;
}

std::pair<int, int> TileGridView::rowsInSightRange() const {
  const int rows = model() ? model()->rowCount(rootIndex()) : 0;
  if (rows == 0 || viewport()->height() <= 0) return {0, -1};
  const QModelIndex top = indexAt(QPoint(1, 0));
  const QModelIndex bottom = indexAt(QPoint(columns_ * itemWidth() - 1, viewport()->height() - 1));
  return {top.isValid() ? top.row() - top.row() % columns_ : 0,
          bottom.isValid() ? bottom.row() : rows - 1};
}

void TileGridView::paintEvent(QPaintEvent* event) {
  lastPainted_ = 0;
  ListView::paintEvent(event);
}

void TileGridView::mousePressEvent(QMouseEvent* event) {
  pressedTile_ = event->button() == Qt::LeftButton ? tileAt(event->position().toPoint()) : -1;
  pressedAt_ = event->position().toPoint();
  pressedScroll_ = scrollValue();
  ListView::mousePressEvent(event);
}

void TileGridView::mouseReleaseEvent(QMouseEvent* event) {
  const int pressed = std::exchange(pressedTile_, -1);
  const QPoint at = event->position().toPoint();
  const bool still = scrollValue() == pressedScroll_ && (at - pressedAt_).manhattanLength() < 24;
  if (event->button() == Qt::LeftButton && pressed >= 0 && still && tileAt(at) == pressed)
    Q_EMIT tileTapped(pressed, at - tileRect(pressed).topLeft());
  ListView::mouseReleaseEvent(event);
}
