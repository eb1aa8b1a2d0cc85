#include "route/inactivity_watchdog.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "model/tip_selection.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/error_kind.h"
#include "services/log_categories.h"
#include "services/log_helper.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/dialog_layer.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "widgets/tap_area.h"

namespace {

void paintRounded(QWidget* widget, QColor fill, qreal radius, QColor outline = Qt::transparent,
                  qreal outlineWidth = 0) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal inset = outlineWidth / 2;
  QPainterPath path;
  path.addRoundedRect(QRectF(widget->rect()).adjusted(inset, inset, -inset, -inset), radius,
                      radius);
  painter.fillPath(path, fill);
  if (outlineWidth > 0) painter.strokePath(path, QPen(outline, outlineWidth));
}

// The "yes" button: white face, primary outline and label.
class YesButton : public TapArea {
 public:
  YesButton(Clock& clock, TranslationService& translations, QWidget* parent)
      : TapArea(clock, parent), translations_(translations) {
    setObjectName(QStringLiteral("idleYes"));
    label_ = plainLabel(QString(), this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelColor(label_, AppTheme::primary);
  }
  void relayout() {
    setFixedSize(DesignScale::size(300, 80));
    label_->setFont(DesignScale::font(30, QFont::Bold));
    label_->setText(translations_.translate(QStringLiteral("yes")));
    label_->setGeometry(rect());
  }

 protected:
  void paintEvent(QPaintEvent*) override { paintRounded(this, Qt::white, 8, AppTheme::primary, 2); }

 private:
  TranslationService& translations_;
  QLabel* label_;
};

// The white panel that asks whether the customer is still there.
class IdlePanel : public QWidget {
 public:
  IdlePanel(Clock& clock, TranslationService& translations) : translations_(translations) {
    setObjectName(QStringLiteral("idleDialog"));
    question_ = plainLabel(QString(), this);
    question_->setObjectName(QStringLiteral("idleQuestion"));
    question_->setAlignment(Qt::AlignCenter);
    question_->setWordWrap(true);
    setLabelColor(question_, AppTheme::text);
    yes_ = new YesButton(clock, translations_, this);
    connect(yes_, &TapArea::tapped, this, [this] { DialogLayer::closeDialogOf(this, true); });
    connect(&translations_, &TranslationService::localeChanged, this, [this] { relayout(); });
    relayout();
  }

  QSize sizeHint() const override { return DesignScale::size(500, 300); }

 protected:
  void resizeEvent(QResizeEvent*) override { relayout(); }
  void paintEvent(QPaintEvent*) override { paintRounded(this, Qt::white, 20); }

 private:
  void relayout() {
    using DS = DesignScale;
    setFixedSize(sizeHint());
    question_->setFont(DS::font(42, QFont::Medium));
    question_->setText(translations_.translate(QStringLiteral("youThere")));
    yes_->relayout();
    const int left = DS::px(37), top = DS::px(40);
    const int innerWidth = width() - 2 * left;
    const int questionHeight = question_->heightForWidth(innerWidth);
    const int column = questionHeight + DS::px(60) + yes_->height();
    const int y = top + std::max(0, (height() - top - column) / 2);
    question_->setGeometry(left, y, innerWidth, questionHeight);
    yes_->move((width() - yes_->width()) / 2, y + questionHeight + DS::px(60));
  }

  TranslationService& translations_;
  QLabel* question_;
  YesButton* yes_;
};

}  // namespace

const QStringList& InactivityWatchdog::exemptRoutes() {
  static const QStringList routes = {RouteNames::start, RouteNames::ccProcessing, RouteNames::login,
                                     RouteNames::qrcodePay};
  return routes;
}

InactivityWatchdog::InactivityWatchdog(Clock& clock, Navigator* navigator, DialogLayer* dialogs,
                                       CartProvider& cart, TranslationService& translations,
                                       QObject* parent)
    : QObject(parent),
      navigator_(navigator),
      clock_(clock),
      cart_(cart),
      translations_(translations),
      dialogs_(dialogs),
      idleTimer_(clock, this),
      dialogTimer_(clock, this) {
  idleTimer_.setSingleShot(true);
  idleTimer_.setInterval(kIdleMs);
  dialogTimer_.setSingleShot(true);
  dialogTimer_.setInterval(kDialogMs);
  connect(&idleTimer_, &ClockTimer::timeout, this, &InactivityWatchdog::onIdleTimeout);
  connect(&dialogTimer_, &ClockTimer::timeout, this, &InactivityWatchdog::onDialogTimeout);
  if (navigator)
    connect(navigator, &Navigator::currentPageChanged, this,
            &InactivityWatchdog::armOnCustomerScreen);
  if (qApp) qApp->installEventFilter(this);
}

InactivityWatchdog::~InactivityWatchdog() {
  if (qApp) qApp->removeEventFilter(this);
}

bool InactivityWatchdog::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
      _initializeTimer();
      break;
    case QEvent::MouseMove:  // a drag
      if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) _initializeTimer();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void InactivityWatchdog::_initializeTimer() {
  idleTimer_.stop();
  idleTimer_.start();
}

void InactivityWatchdog::armOnCustomerScreen() {
  if (!navigator_ || idleTimer_.isActive() || isAsking() || resetting_) return;
  if (exemptRoutes().contains(navigator_->currentRouteName())) return;
  idleTimer_.start();
}

void InactivityWatchdog::onIdleTimeout() {
  if (!navigator_ || isAsking() || resetting_) return;
  if (exemptRoutes().contains(navigator_->currentRouteName())) return;  // unarmed until a touch
  _showIdle();
}

void InactivityWatchdog::_showIdle() {
  if (!dialogs_) return;
  dialogs_->closeKeyedDialog(false);
  auto* panel = new IdlePanel(clock_, translations_);
  idleDialog_ = panel;
  runDetached(this, "idle question", awaitIdleDialog(panel));
  dialogTimer_.start();
}

QCoro::Task<> InactivityWatchdog::awaitIdleDialog(QWidget* content) {
  QPointer<InactivityWatchdog> self(this);
  DialogOptions options;  // not closed by a tap beside it
  const QVariant result = co_await dialogs_->show(content, options);
  if (!self) co_return;
  if (idleDialog_ == content) idleDialog_ = nullptr;
  if (result.isValid() && result.toBool()) {
    dialogTimer_.stop();
    _initializeTimer();
  }
}

void InactivityWatchdog::onDialogTimeout() {
  if (dialogs_ && idleDialog_) dialogs_->close(idleDialog_, false);
  idleDialog_ = nullptr;
  runDetached(this, "inactivity reset", _handleInactivity());
}

QCoro::Task<> InactivityWatchdog::_handleInactivity() {
  if (resetting_) co_return;
  QPointer<InactivityWatchdog> self(this);
  resetting_ = true;
  const QString route = navigator_ ? navigator_->currentRouteName() : QString();
  LogHelper::logInfo(QStringLiteral("inactivity at: %1").arg(route).toStdString());

  // Whatever dialog a screen still has open goes before the return to the start, the
  // signature screen's name dialog among them: its confirm must not book a dropped order.
  if (dialogs_)
    while (dialogs_->closeTop(false)) {
    }

  if (route == RouteNames::ccSignature) {
    // The approved card payment is booked without a signature; a failed booking must not keep
    // the kiosk on the signature screen.
    if (const Booking booking = signatureBooking_) {
      try {
        co_await booking();
      } catch (const std::exception& error) {
        qCWarning(kioskLog, "inactivity: booking the card payment failed: %s",
                  errorKind(error).c_str());
      } catch (...) {
        qCWarning(kioskLog, "inactivity: booking the card payment failed");
      }
    }
    if (!self) co_return;
  }

  idleTimer_.stop();
  CartProvider& cart = cart_;
  cart.setSelectedTip(TipSelection{});
  if (navigator_)
    runDetached(this, "return to the start", navigator_->pushNamedAndRemoveAll(RouteNames::start));
  translations_.setLocale(u"en_US");
  if (cart.order()) cart.clearCart();
  resetting_ = false;
  Q_EMIT resetFinished();
}
