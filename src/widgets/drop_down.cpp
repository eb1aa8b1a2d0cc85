#include "widgets/drop_down.h"

#include <QAbstractItemView>
#include <QPainter>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"

namespace {
constexpr double kCornerUnits = 5, kDropIconUnits = 30, kDropIconInsetUnits = 8;
}

DropDown::DropDown(QWidget* parent) : QComboBox(parent) {
  setFocusPolicy(Qt::NoFocus);
  setEditable(false);
  connect(this, &QComboBox::activated, this, [this](int index) {
    const QString value = itemData(index).toString();
    showValue();  // what shows follows the owner's setShownValue, not the pick itself
    Q_EMIT chosen(value);
  });
  relayout();
}

void DropDown::setEntries(const std::vector<Entry>& entries) {
  const QSignalBlocker blocker(this);
  clear();
  for (const Entry& entry : entries) {
    addItem(entry.label, entry.value);
    setItemData(count() - 1, Qt::AlignCenter, Qt::TextAlignmentRole);
  }
  showValue();
}

std::vector<DropDown::Entry> DropDown::entries() const {
  std::vector<Entry> out;
  for (int i = 0; i < count(); ++i) out.push_back({itemData(i).toString(), itemText(i)});
  return out;
}

void DropDown::setShownValue(const QString& value) {
  shownValue_ = value;
  showValue();
}

QString DropDown::shownLabel() const { return currentIndex() < 0 ? QString() : currentText(); }

void DropDown::choose(int index) {
  if (index < 0 || index >= count()) return;
  Q_EMIT activated(index);
}

void DropDown::showValue() {
  const QSignalBlocker blocker(this);
  setCurrentIndex(shownValue_.isNull() ? -1 : findData(shownValue_));
  update();
}

void DropDown::relayout(double textUnits) {
  setFont(DesignScale::font(textUnits));
  if (view()) view()->setFont(DesignScale::font(textUnits));
  update();
}

void DropDown::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = DesignScale::pxF(kCornerUnits);
  painter.setPen(QPen(AppTheme::primary, 1));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  const int icon = DesignScale::px(kDropIconUnits);
  const int inset = DesignScale::px(kDropIconInsetUnits);
  const QRect iconRect(width() - inset - icon, (height() - icon) / 2, icon, icon);
  painter.drawPixmap(iconRect, Icons::pixmap(StandardIcon::ExpandMore, icon, AppTheme::text));
  painter.setPen(AppTheme::text);
  painter.setFont(font());
  const QRect textRect = rect().adjusted(inset, 0, -(inset * 2 + icon), 0);
  painter.drawText(textRect, Qt::AlignCenter, shownLabel());
}
