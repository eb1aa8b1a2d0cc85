#pragma once

#include <QListView>
#include <QStyledItemDelegate>
#include <utility>

// The row painter of a ListView: every row is the same height, given in design units; a
// subclass paints one row from the model's data.
class RowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit RowDelegate(double rowHeightUnits, QObject* parent = nullptr);

  double rowHeightUnits() const { return rowHeightUnits_; }
  // The row's height in logical pixels at the current design scale.
  int rowHeight() const;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  double rowHeightUnits_;
};

// A list for long lists (the order review, the branch choice): a view over a model that asks
// for and paints only the rows in sight, however many the model holds; no widget per row. Rows
// are the same height (the delegate's), scrolled per pixel with the finger (kinetic, QScroller;
// no scroll bars) as well as the wheel; a tap on a row emits rowTapped. Every press starts a tap,
// also the second press of a double click, so that quick taps each count. After the rows in sight
// change (laid out, scrolled, resized, rows added) it tells which they are, once per turn of the
// event loop, so the model can load what they show before they are painted.
class ListView : public QListView {
  Q_OBJECT
 public:
  explicit ListView(QWidget* parent = nullptr);

  // Takes a delegate of the view (parented to it).
  void setRowDelegate(RowDelegate* delegate);
  RowDelegate* rowDelegate() const { return delegate_; }
  // The rectangle of a row in the viewport's coordinates (empty when the row does not exist).
  QRect rowRect(int row) const;
  // Rows the view can show at once.
  int visibleRowCapacity() const;
  // Where the last release of the mouse in the viewport was (its tap's point).
  QPoint lastReleasePosition() const { return lastRelease_; }
  // The first and last row in sight; (0, -1) for none.
  virtual std::pair<int, int> rowsInSightRange() const;

 Q_SIGNALS:
  void rowTapped(int row);
  void rowsInSight(int first, int last);

 protected:
  // Rows span the viewport's width.
  void initViewItemOption(QStyleOptionViewItem* option) const override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A press, as the first one: the view's own double click would end the tap.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Tells rowsInSight on the event loop's next turn (once however often asked).
  void reportRowsInSight();

 private:
  RowDelegate* delegate_ = nullptr;
  bool reportPending_ = false;
  QPoint lastRelease_;
};
