#include "widgets/list_view.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "ui/design_scale.h"
#include "widgets/finger_scroll.h"

RowDelegate::RowDelegate(double rowHeightUnits, QObject* parent)
    : QStyledItemDelegate(parent), rowHeightUnits_(rowHeightUnits) {}

int RowDelegate::rowHeight() const {
  const DesignScale::Use scale(qobject_cast<const QWidget*>(parent()));  // the list's
  return DesignScale::px(rowHeightUnits_);
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return QSize(option.rect.width(), rowHeight());
}

ListView::ListView(QWidget* parent) : QListView(parent) {
  setFrameShape(QFrame::NoFrame);
  setUniformItemSizes(true);  // one row's size stands for all: no pass over the whole model
  setLayoutMode(QListView::SinglePass);
  setResizeMode(QListView::Adjust);  // rows follow the viewport's width
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Scrolled by the finger: no bars, so the rows always span the whole width.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(false);
  enableFingerScroll(this);
  // The rows' height follows the design scale.
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this,
          [this] { scheduleDelayedItemsLayout(); });
  connect(this, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { Q_EMIT rowTapped(index.row()); });
}

void ListView::setRowDelegate(RowDelegate* delegate) {
  delegate->setParent(this);
  delegate_ = delegate;
  setItemDelegate(delegate);
}

void ListView::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  doItemsLayout();  // the rows' width is the viewport's
}

void ListView::initViewItemOption(QStyleOptionViewItem* option) const {
  QListView::initViewItemOption(option);
  option->rect.setWidth(viewport()->width());
}

QRect ListView::rowRect(int row) const {
  if (!model() || row < 0 || row >= model()->rowCount(rootIndex())) return QRect();
  return visualRect(model()->index(row, 0, rootIndex()));
}

int ListView::visibleRowCapacity() const {
  const int height = delegate_ ? delegate_->rowHeight() : sizeHintForRow(0);
  return height > 0 ? (viewport()->height() + height - 1) / height + 1 : 0;
}

std::pair<int, int> ListView::rowsInSightRange() const {
  const int rows = model() ? model()->rowCount(rootIndex()) : 0;
  if (rows == 0 || viewport()->height() <= 0) return {0, -1};
  const int x = viewport()->width() / 2;
  const QModelIndex top = indexAt(QPoint(x, 0));
  const QModelIndex bottom = indexAt(QPoint(x, viewport()->height() - 1));
  return {top.isValid() ? top.row() : 0, bottom.isValid() ? bottom.row() : rows - 1};
}

void ListView::reportRowsInSight() {
  if (reportPending_) return;
  reportPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        reportPending_ = false;
        const auto [first, last] = rowsInSightRange();
        if (last >= first) Q_EMIT rowsInSight(first, last);
      },
      Qt::QueuedConnection);
}

void ListView::updateGeometries() {
  QListView::updateGeometries();
  reportRowsInSight();
}

void ListView::scrollContentsBy(int dx, int dy) {
  QListView::scrollContentsBy(dx, dy);
  reportRowsInSight();
}

void ListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QListView::rowsInserted(parent, start, end);
  reportRowsInSight();
}

void ListView::mouseReleaseEvent(QMouseEvent* event) {
  lastRelease_ = event->position().toPoint();
  QListView::mouseReleaseEvent(event);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                    event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                    event->pointingDevice());
  press.setTimestamp(event->timestamp());
  mousePressEvent(&press);
  event->setAccepted(press.isAccepted());
}
