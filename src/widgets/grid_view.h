#pragma once

#include <QAbstractScrollArea>
#include <QMargins>
#include <QPoint>
#include <utility>

class QPainter;

// What a GridView shows: a number of cells, each painted on demand.
class GridCells {
 public:
  virtual ~GridCells() = default;
  virtual int count() const = 0;
  // Paints cell `index` into `cell` (viewport coordinates); the painter is restored afterwards.
  virtual void paintCell(QPainter& painter, int index, const QRect& cell) const = 0;
};

// A scrolling grid of equal cells for long lists (the menu's categories and items): only the
// cells in sight are painted, however many there are; no widget per cell. Scrolled per pixel by
// the finger (kinetic, QScroller; no scroll bars) and the wheel. A press and release on one cell
// without scrolling in between is a tap (cellTapped, with the point inside the cell); the second
// press of a double click is no tap. Sizes in logical pixels.
class GridView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);

  // Not owned; call reset() when its count changes.
  void setCells(const GridCells* cells);
  void setColumns(int columns);
  void setGaps(int columnGap, int rowGap);
  void setContentMargins(QMargins margins);
  // The cells' height: their width divided by the ratio (width : height), or a fixed height.
  void setCellAspect(double widthOverHeight);
  void setCellHeight(int height);

  // Lays the cells out anew and scrolls to the top.
  void reset();
  void updateCell(int index);
  void updateCells() { viewport()->update(); }

  int columns() const { return columns_; }
  QSize cellSize() const;
  // A cell's rectangle in the viewport's coordinates (empty for no such cell).
  QRect cellRect(int index) const;
  // The cell under a viewport point, -1 for none.
  int cellAt(QPoint viewportPoint) const;
  // First and one-past-last cell in sight.
  std::pair<int, int> visibleRange() const;
  // Cells painted by the last paint (for checks that only those in sight are painted).
  int lastPaintedCount() const { return lastPainted_; }

 Q_SIGNALS:
  void cellTapped(int index, QPoint inCell);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void updateScrollRange();
  int rowHeight() const;  // cell height plus row gap
  int count() const { return cells_ ? cells_->count() : 0; }

  const GridCells* cells_ = nullptr;
  int columns_ = 1;
  int columnGap_ = 0;
  int rowGap_ = 0;
  QMargins margins_;
  double aspect_ = 0;  // used when > 0
  int fixedHeight_ = 100;
  int lastPainted_ = 0;
  int pressedCell_ = -1;
  QPoint pressedAt_;
  int pressedScroll_ = 0;
  int lastTapCell_ = -1;
  quint64 lastTapTime_ = 0;
};
