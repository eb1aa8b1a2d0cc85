#include "components/settings.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <cmath>

#include "components/dialog_header.h"
#include "components/setting_payment_page.h"
#include "components/setting_printer_page.h"
#include "components/setting_terminal_page.h"
#include "foundation/clock.h"
#include "platform/process_exit.h"
#include "ui/clock_animation.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/easing.h"
#include "ui/fill_colour.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/tap_area.h"

namespace {
const QColor kMenuColour(0xED, 0xEF, 0xEF);
const QColor kSelectedColour(0x55, 0x99, 0xAE);
// The standard ease curve.
constexpr CubicBezier kEase{0.25, 0.1, 0.25, 1.0};
}  // namespace

Settings::Settings(const Parts& parts, ToastService& toasts, std::function<void()> onClose,
                   QWidget* parent)
    : QWidget(parent),
      parts_(parts),
      toasts_(toasts),
      onClose_(std::move(onClose)),
      menuItems_({QStringLiteral("Payment"), QStringLiteral("Printers"), QStringLiteral("Terminal"),
                  QStringLiteral("Exit")}),
      header_(new DialogHeader(QStringLiteral("System Settings"), this)),
      menu_(new QWidget(this)),
      area_(new QWidget(this)),
      slide_(new ClockAnimation(parts.clock, kSlideMs, this)) {
  setObjectName(QStringLiteral("Settings"));
  menu_->setObjectName(QStringLiteral("settingsMenu"));
  setFillColour(menu_, kMenuColour);
  area_->setObjectName(QStringLiteral("settingsPageArea"));
  area_->installEventFilter(this);
  connect(header_, &DialogHeader::closeTapped, this, [this] {
    if (onClose_) onClose_();  // started, not waited for
    DialogHelper::close(this);
  });

  auto* menu = new ScaledColumn(menu_);
  static const char* const names[] = {"menuPayment", "menuPrinters", "menuTerminal", "menuExit"};
  for (int i = 0; i < 4; ++i) {
    auto* entry = new TapArea(menu_);
    entry->setObjectName(QString::fromLatin1(names[i]));
    entry->setAutoFillBackground(true);
    QLabel* label = plainLabel(menuItems_[i], entry);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* inner = new ScaledColumn(entry);
    inner->setMargins(24, 20, 0, 0);
    inner->addWidget(label);
    inner->addStretch();
    menu->addFixed(entry, 0, kEntryHeight);
    entries_[std::size_t(i)] = entry;
    entryLabels_[std::size_t(i)] = label;
    connect(entry, &TapArea::tapped, this, [this, i] { select(i); });
  }
  menu->addStretch();

  auto* body = new ScaledRow;
  body->addFixed(menu_, kMenuWidth, kBodyHeight);
  body->addFixed(area_, kPageWidth, kBodyHeight);
  auto* column = new ScaledColumn(this);
  column->addFixed(header_, 0, DialogHeader::kHeight);
  column->addLayout(body);
  column->units()->fixSize(this, kWidth, kHeight);

  connect(slide_, &ClockAnimation::tick, this, [this](double t) {
    position_ = slideFrom_ + (slideTo_ - slideFrom_) * kEase(t);
    placePages();
  });
  connect(slide_, &ClockAnimation::finished, this, [this] {
    position_ = slideTo_;
    placePages();
    dropHiddenPages();
  });
  ensureBuilt(0);
  refreshMenu();
  relayout();
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, &Settings::relayout);
}

QSize Settings::sizeHint() const { return DesignScale::size(kWidth, kHeight); }

void Settings::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::white); }

bool Settings::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::Resize) placePages();
  return QWidget::eventFilter(watched, event);
}

QWidget* Settings::shownPage() const {
  return isSliding() ? nullptr : pages_[std::size_t(selectedIndex_)].data();
}

bool Settings::isSliding() const { return slide_->isRunning(); }

QWidget* Settings::makePage(int index) {
  const DesignScale::Use scale(this);  // made on a tap, at the dialog's scale
  switch (index) {
    case 0:
      return new SettingPaymentPage(parts_.translations, parts_.kioskSettings, parts_.interfaces,
                                    parts_.clock, area_);
    case 1:
      return new SettingPrinterPage(parts_.translations, parts_.printerSources, parts_.endpoints,
                                    parts_.kioskSettings, toasts_, area_);
    default:
      return new SettingTerminalPage({parts_.translations, parts_.kioskSettings, parts_.endpoints,
                                      parts_.api, parts_.interfaces, parts_.clock},
                                     toasts_, area_);
  }
}

void Settings::ensureBuilt(int index) {
  QPointer<QWidget>& page = pages_[std::size_t(index)];
  if (page) return;
  page = makePage(index);
  page->setGeometry(area_->rect());
  page->show();
}

void Settings::placePages() {
  const int width = area_->width();
  for (int i = 0; i < int(pages_.size()); ++i) {
    QWidget* page = pages_[std::size_t(i)];
    if (!page) continue;
    page->setGeometry(int(std::lround((i - position_) * width)), 0, width, area_->height());
  }
}

void Settings::dropHiddenPages() {
  for (int i = 0; i < int(pages_.size()); ++i) {
    if (i == slideTo_ || !pages_[std::size_t(i)]) continue;
    QWidget* page = pages_[std::size_t(i)];
    pages_[std::size_t(i)] = nullptr;
    page->hide();
    page->deleteLater();
  }
}

void Settings::select(int index) {
  if (index == kExitIndex) {
    parts_.processExit.exit(0);
    return;
  }
  if (index < 0 || index >= int(pages_.size())) return;
  selectedIndex_ = index;
  refreshMenu();
  // Every page between where the area stands and the target comes into view on the way.
  const int low = std::min(int(std::floor(position_)), index);
  const int high = std::max(int(std::ceil(position_)), index);
  for (int i = low; i <= high; ++i) ensureBuilt(i);
  slideFrom_ = position_;
  slideTo_ = index;
  placePages();
  slide_->jumpTo(0);
  slide_->forward();
}

void Settings::refreshMenu() {
  for (int i = 0; i < 4; ++i) {
    const bool selected = i == selectedIndex_;
    setFillColour(entries_[std::size_t(i)], selected ? kSelectedColour : QColor(Qt::transparent));
    entries_[std::size_t(i)]->setAutoFillBackground(selected);
    setLabelColor(entryLabels_[std::size_t(i)], selected ? QColor(Qt::white) : kSelectedColour);
  }
}

void Settings::relayout() {
  for (QLabel* label : entryLabels_) label->setFont(DesignScale::font(18, QFont::Bold));
}
