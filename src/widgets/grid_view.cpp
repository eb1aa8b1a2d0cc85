#include "widgets/grid_view.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>

#include "widgets/finger_scroll.h"

GridView::GridView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAutoFillBackground(false);
  enableFingerScroll(this);
}

void GridView::setCells(const GridCells* cells) {
  cells_ = cells;
  reset();
}

void GridView::setColumns(int columns) {
  columns_ = std::max(1, columns);
  updateScrollRange();
}

void GridView::setGaps(int columnGap, int rowGap) {
  columnGap_ = std::max(0, columnGap);
  rowGap_ = std::max(0, rowGap);
  updateScrollRange();
}

void GridView::setContentMargins(QMargins margins) {
  margins_ = margins;
  updateScrollRange();
}

void GridView::setCellAspect(double widthOverHeight) {
  aspect_ = widthOverHeight;
  updateScrollRange();
}

void GridView::setCellHeight(int height) {
  aspect_ = 0;
  fixedHeight_ = std::max(1, height);
  updateScrollRange();
}

void GridView::reset() {
  updateScrollRange();
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

QSize GridView::cellSize() const {
  const int inner = viewport()->width() - margins_.left() - margins_.right();
  const int width = std::max(1, (inner - (columns_ - 1) * columnGap_) / columns_);
  const int height = aspect_ > 0 ? std::max(1, int(width / aspect_)) : fixedHeight_;
  return QSize(width, height);
}

int GridView::rowHeight() const { return cellSize().height() + rowGap_; }

void GridView::updateScrollRange() {
  const int rows = (count() + columns_ - 1) / columns_;
  const int content =
      margins_.top() + margins_.bottom() + rows * rowHeight() - (rows ? rowGap_ : 0);
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(std::max(1, rowHeight() / 4));
  verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
  viewport()->update();
}

QRect GridView::cellRect(int index) const {
  if (index < 0 || index >= count()) return QRect();
  const QSize size = cellSize();
  const int row = index / columns_, column = index % columns_;
  return QRect(margins_.left() + column * (size.width() + columnGap_),
               margins_.top() + row * rowHeight() - verticalScrollBar()->value(), size.width(),
               size.height());
}

int GridView::cellAt(QPoint point) const {
  const QSize size = cellSize();
  const int y = point.y() + verticalScrollBar()->value() - margins_.top();
  const int x = point.x() - margins_.left();
  if (x < 0 || y < 0) return -1;
  const int row = y / rowHeight(), column = x / (size.width() + columnGap_);
  if (column >= columns_) return -1;
  const int index = row * columns_ + column;
  return cellRect(index).contains(point) ? index : -1;
}

std::pair<int, int> GridView::visibleRange() const {
  const int total = count();
  if (total == 0) return {0, 0};
  const int top = std::max(0, verticalScrollBar()->value() - margins_.top());
  const int bottom = verticalScrollBar()->value() + viewport()->height() - margins_.top();
  const int firstRow = top / rowHeight();
  const int lastRow = std::max(firstRow, bottom / rowHeight());
  return {std::min(total, firstRow * columns_), std::min(total, (lastRow + 1) * columns_)};
}

void GridView::updateCell(int index) {
  const QRect rect = cellRect(index);
  if (rect.intersects(viewport()->rect())) viewport()->update(rect);
}

void GridView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  lastPainted_ = 0;
  if (!cells_) return;
  const auto [first, last] = visibleRange();
  for (int index = first; index < last; ++index) {
    const QRect rect = cellRect(index);
    if (!rect.intersects(static_cast<QPaintEvent*>(event)->rect())) continue;
    painter.save();
    cells_->paintCell(painter, index, rect);
    painter.restore();
    ++lastPainted_;
  }
}

void GridView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRange();
}

void GridView::scrollContentsBy(int, int) { viewport()->update(); }

void GridView::mousePressEvent(QMouseEvent* event) {
  pressedCell_ = event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : -1;
  // The second press of a double click on the same cell starts no tap.
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  if (pressedCell_ >= 0 && pressedCell_ == lastTapCell_ &&
      event->timestamp() - lastTapTime_ < quint64(interval))
    pressedCell_ = -1;
  pressedAt_ = event->position().toPoint();
  pressedScroll_ = verticalScrollBar()->value();
  QAbstractScrollArea::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  pressedCell_ = -1;  // the second press of a double click starts no tap
  QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  const int pressed = std::exchange(pressedCell_, -1);
  const QPoint at = event->position().toPoint();
  const bool still =
      verticalScrollBar()->value() == pressedScroll_ && (at - pressedAt_).manhattanLength() < 24;
  if (event->button() == Qt::LeftButton && pressed >= 0 && still && cellAt(at) == pressed) {
    lastTapCell_ = pressed;
    lastTapTime_ = event->timestamp();
    Q_EMIT cellTapped(pressed, at - cellRect(pressed).topLeft());
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}
