#include "components/passcode_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "components/dialog_header.h"
#include "components/passcode_button.h"
#include "components/permission.h"
#include "foundation/clock.h"
#include "services/detached_task.h"
#include "services/settings_provider.h"
#include "services/staff_passcode.h"
#include "ui/app_theme.h"
#include "ui/centred_column.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/dialog_layer.h"
#include "ui/fill_colour.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"

namespace {
const QColor kBoxColour(0xED, 0xEF, 0xEF);
constexpr double kKey = PasscodeButton::kSize, kKeyGap = 12;
const QChar kDot(0x25CF);
}  // namespace

PasscodeDialog::PasscodeDialog(const Parts& parts, ToastService& toasts, QWidget* parent)
    : QWidget(parent),
      parts_(parts),
      toasts_(toasts),
      header_(new DialogHeader(QString::fromLatin1(kTitle), this)),
      box_(plainLabel(QString(), this)),
      wait_(plainLabel(QString(), this)),
      waitTick_(new ClockTimer(parts.clock, this)) {
  setObjectName(QStringLiteral("PasscodeDialog"));
  wait_->setObjectName(QStringLiteral("passcodeWait"));
  wait_->setAlignment(Qt::AlignCenter);
  setLabelColor(wait_, AppTheme::error);
  connect(waitTick_, &ClockTimer::timeout, this, &PasscodeDialog::showWait);
  box_->setObjectName(QStringLiteral("passcodeEntry"));
  box_->setAlignment(Qt::AlignCenter);
  setFillColour(box_, kBoxColour);
  setLabelColor(box_, QColor(74, 74, 74));
  connect(header_, &DialogHeader::closeTapped, this, [this] { DialogHelper::close(this); });

  auto* pad = new ScaledGrid;
  pad->setGap(kKeyGap);
  const char* digits = "123456789";
  for (int i = 0; i < 9; ++i) {
    const QChar d = QLatin1Char(digits[i]);
    auto* key = new PasscodeButton(
        QString(d), [this, d] { digit(d); }, this);
    key->setObjectName(QStringLiteral("key%1").arg(d));
    pad->addFixed(key, i / 3, i % 3, kKey, kKey);
  }
  auto* back = new PasscodeButton(
      PasscodeButton::Face::Backspace, [this] { backspace(); }, this);
  back->setObjectName(QStringLiteral("keyBackspace"));
  auto* zero = new PasscodeButton(
      QStringLiteral("0"), [this] { digit(QLatin1Char('0')); }, this);
  zero->setObjectName(QStringLiteral("key0"));
  auto* enterKey = new PasscodeButton(
      PasscodeButton::Face::Enter, [this] { enter(); }, this);
  enterKey->setObjectName(QStringLiteral("keyEnter"));
  pad->addFixed(back, 3, 0, kKey, kKey);
  pad->addFixed(zero, 3, 1, kKey, kKey);
  pad->addFixed(enterKey, 3, 2, kKey, kKey);

  auto* column = new ScaledColumn(this);
  column->addFixed(header_, 0, DialogHeader::kHeight);
  column->addGap(68);
  column->addFixed(box_, 324, 68, Qt::AlignHCenter);
  column->addGap(24);
  column->addLayout(pad);
  column->setAlignment(pad, Qt::AlignHCenter);
  column->addGap(16);
  column->addFixed(wait_, kWidth - 80, 48, Qt::AlignHCenter);
  column->addStretch();
  column->units()->fixSize(this, kWidth, kHeight);
  relayout();
  showWait();  // a wait begun before this opening, or before a restart, still runs
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, &PasscodeDialog::relayout);
}

QCoro::Task<> PasscodeDialog::open(Parts parts, ToastService& toasts, QWidget* context) {
  co_await DialogHelper::show(
      context, [&parts, &toasts] { return centredColumn(new PasscodeDialog(parts, toasts)); },
      barrierColour());
}

QString PasscodeDialog::shownEntry() const { return box_->text(); }

QString PasscodeDialog::waitText() const { return wait_->text(); }

PasscodeButton* PasscodeDialog::key(const QString& name) const {
  return findChild<PasscodeButton*>(name);
}

QSize PasscodeDialog::sizeHint() const { return DesignScale::size(kWidth, kHeight); }

void PasscodeDialog::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::white); }

void PasscodeDialog::digit(QChar d) {
  if (entry_.size() >= StaffPasscode::kLength) return;
  entry_.append(d);
  showEntry();
}

void PasscodeDialog::backspace() {
  if (entry_.isEmpty()) return;
  entry_.chop(1);
  showEntry();
}

void PasscodeDialog::enter() {
  switch (StaffPasscode::enter(parts_.kioskSettings, parts_.clock, entry_.toStdString())) {
    case StaffPasscode::Verdict::Waiting:  // nothing checked; the entry stays
      showWait();
      return;
    case StaffPasscode::Verdict::Wrong:
      // Over this dialog, which keeps its entry.
      showWait();
      runDetached(this, "permission notice",
                  DialogHelper::show(this, [] { return centredColumn(new Permission); }));
      return;
    case StaffPasscode::Verdict::Opens:
      break;
  }
  QPointer<DialogLayer> layer(DialogLayer::of(this));
  entry_.fill(QLatin1Char('0'));
  entry_.clear();
  DialogHelper::close(this);
  if (!layer) return;
  // The dialog is gone by the time the System Settings dialog is made: its parts go by value.
  const auto settings = [parts = parts_, &toasts = toasts_] {
    return centredColumn(new Settings(parts.settingsDialog, toasts, [&store = parts.settings] {
      // The store settings again from the local server; it reports its own failures.
      runDetached(&store, "reload the store settings", store.setSetting());
    }));
  };
  runDetached(layer.data(), "system settings",
              DialogHelper::show(layer.data(), settings, barrierColour()));
}

void PasscodeDialog::showEntry() { box_->setText(QString(entry_.size(), kDot)); }

void PasscodeDialog::showWait() {
  const long long ms = StaffPasscode::waitMs(parts_.kioskSettings, parts_.clock);
  if (ms <= 0) {
    waitTick_->stop();
    wait_->clear();
    return;
  }
  const long long seconds = (ms + 999) / 1000;
  const QString left =
      QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
  wait_->setText(QString::fromLatin1(StaffPasscode::locked(parts_.kioskSettings, parts_.clock)
                                         ? kLockedText
                                         : kWaitText)
                     .arg(left));
  // The next tick when the shown second changes.
  waitTick_->setSingleShot(true);
  waitTick_->start(int(ms - (seconds - 1) * 1000));
}

void PasscodeDialog::relayout() {
  box_->setFont(DesignScale::font(48));
  wait_->setFont(DesignScale::font(24));
}
