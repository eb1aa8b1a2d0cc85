#include "widgets/drop_down.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStandardItemModel>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"

namespace {
constexpr double kCornerUnits = 5, kDropIconUnits = 30, kDropIconInsetUnits = 8;
const QColor kStatusColour(0x9E, 0x9E, 0x9E);
}  // namespace

DropDown::DropDown(QWidget* parent) : QComboBox(parent) {
  setFocusPolicy(Qt::NoFocus);
  setEditable(false);
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index >= entryCount_) {  // the status row
      showValue();
      return;
    }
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
  entryCount_ = count();
  placeStatusRow();
  showValue();
}

void DropDown::setStatusText(const QString& text) {
  if (text == statusText_) return;
  statusText_ = text;
  const QSignalBlocker blocker(this);
  placeStatusRow();
  showValue();
}

void DropDown::placeStatusRow() {
  while (count() > entryCount_) removeItem(count() - 1);
  if (statusText_.isEmpty()) return;
  addItem(statusText_);
  setItemData(count() - 1, Qt::AlignCenter, Qt::TextAlignmentRole);
  setItemData(count() - 1, kStatusColour, Qt::ForegroundRole);
  if (auto* items = qobject_cast<QStandardItemModel*>(model()))
    items->item(count() - 1)->setFlags(Qt::NoItemFlags);
}

void DropDown::showFoundHosts(const QStringList& hosts, bool searching) {
  std::vector<Entry> found;
  for (const QString& host : hosts) found.push_back({host, host});
  setEntries(found);
  if (searching) {
    setStatusText(QStringLiteral("searching..."));
  } else {
    setStatusText(hosts.isEmpty() ? QStringLiteral("nothing found") : QString());
  }
}

void DropDown::setShowsUnlistedValue(bool on) {
  showsUnlistedValue_ = on;
  update();
}

QString DropDown::boxText() const {
  if (currentIndex() >= 0) return currentText();
  if (showsUnlistedValue_ && !shownValue_.isEmpty()) return shownValue_;
  return statusText_;
}

std::vector<DropDown::Entry> DropDown::entries() const {
  std::vector<Entry> out;
  for (int i = 0; i < entryCount_; ++i) out.push_back({itemData(i).toString(), itemText(i)});
  return out;
}

void DropDown::setShownValue(const QString& value) {
  shownValue_ = value;
  showValue();
}

QString DropDown::shownLabel() const { return currentIndex() < 0 ? QString() : currentText(); }

void DropDown::choose(int index) {
  if (index < 0 || index >= entryCount_) return;
  Q_EMIT activated(index);
}

void DropDown::showValue() {
  const QSignalBlocker blocker(this);
  const int found = shownValue_.isNull() ? -1 : findData(shownValue_);
  setCurrentIndex(found < entryCount_ ? found : -1);
  update();
}

void DropDown::relayout(double textUnits) {
  setFont(DesignScale::font(textUnits));
  if (view()) view()->setFont(DesignScale::font(textUnits));
  update();
}

void DropDown::paintEvent(QPaintEvent*) {
  const DesignScale::Use scale(this);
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
  const bool status = currentIndex() < 0 && boxText() == statusText_;
  painter.setPen(status ? kStatusColour : AppTheme::text);
  painter.setFont(font());
  const QRect textRect = rect().adjusted(inset, 0, -(inset * 2 + icon), 0);
  painter.drawText(textRect, Qt::AlignCenter, boxText());
}
