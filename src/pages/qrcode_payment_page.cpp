#include "pages/qrcode_payment_page.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "components/ad_banner.h"
#include "model/citcon_records.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "pages/pay_at_cashier_dialog.h"
#include "services/cart_provider.h"
#include "services/checkout_payment.h"
#include "services/checkout_service.h"
#include "services/detached_task.h"
#include "services/log_helper.h"
#include "services/shared_state.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/asset_pixmap.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/new_order_button.h"
#include "widgets/no_keyboard_editable_text.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/scan_animation.h"
#include "widgets/tap_area.h"
#include "widgets/text_button.h"

namespace {

QCoro::Task<> settleFiling(PendingResult<bool> filing, QCoro::Task<bool> task) {
  bool filed = false;
  try {
    filed = co_await std::move(task);
  } catch (...) {
    // doAlipay answers false for every failure it knows; anything else is a failure too.
  }
  filing.complete(filed);
}

bool isTouch(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
      return true;
    case QEvent::MouseMove:
      return static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
    default:
      return false;
  }
}

}  // namespace

QRcodePaymentPage::QRcodePaymentPage(QWidget* parent)
    : Page(QStringLiteral("QRcodePaymentPage"), parent),
      idleTimer_(this),
      countdownTimer_(this),
      cancelOfferTimer_(this),
      transactionPoll_(this),
      topAd_(new QWidget(this)),
      newOrder_(new QWidget(this)),
      totalSlot_(new QWidget(this)),
      total_(plainLabel(QString(), totalSlot_)),
      title_(plainLabel(QString(), this)),
      help_(new TextButton({.fill = Qt::transparent, .label = AppTheme::accent, .fontUnits = 34},
                           this)),
      animation_(new ScanAnimation(this)),
      countdownNumber_(plainLabel(QString(), this)),
      actionRequired_(plainLabel(QString(), this)),
      back_(new TextButton({.outline = AppTheme::text, .label = AppTheme::text}, this)),
      footer_(new PoweredByVELMIX(this)),
      bottomAd_(new QWidget(this)),
      scanner_(new NoKeyboardEditableText([this](const QString& code) { _handleScanQrcode(code); },
                                          this)) {
  // The frame views go into these slots: banners, the new-order button, the total bar.
  topAd_->setObjectName(QStringLiteral("topAdSlot"));
  bottomAd_->setObjectName(QStringLiteral("bottomAdSlot"));
  newOrder_->setObjectName(QStringLiteral("newOrderSlot"));
  totalSlot_->setObjectName(QStringLiteral("totalSlot"));
  (new ScaledColumn(topAd_))->addWidget(new TopAd(topAd_));
  (new ScaledColumn(bottomAd_))->addWidget(new BottomAd(bottomAd_));
  (new ScaledColumn(newOrder_))->addWidget(new NewOrderButton(newOrder_));
  (new ScaledColumn(totalSlot_))->addWidget(total_);
  total_->setObjectName(QStringLiteral("totalText"));
  total_->setAlignment(Qt::AlignCenter);
  setLabelColor(total_, AppTheme::primary);
  title_->setObjectName(QStringLiteral("qrTitle"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  setLabelColor(title_, AppTheme::text);
  help_->setObjectName(QStringLiteral("qrHelpButton"));
  animation_->setObjectName(QStringLiteral("qrAnimation"));
  countdownNumber_->setObjectName(QStringLiteral("qrCountdown"));
  countdownNumber_->setAlignment(Qt::AlignCenter);
  setLabelColor(countdownNumber_, AppTheme::text);
  actionRequired_->setObjectName(QStringLiteral("qrActionRequired"));
  actionRequired_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  actionRequired_->setWordWrap(true);
  setLabelColor(actionRequired_, AppTheme::text);
  back_->setObjectName(QStringLiteral("backButton"));
  footer_->setObjectName(QStringLiteral("footer"));
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);

  // The scanner's field: off stage, but it holds the focus and takes the scanner's keys.
  scanner_->setObjectName(QStringLiteral("scannerField"));
  scanner_->setConcealed(true);
  scanner_->setFixedSize(1, 1);  // paints nothing; a size keeps it inside the page's bounds

  auto* column = new ScaledColumn(this);
  column->addWidget(topAd_);
  column->addWidget(newOrder_);
  column->addGap(20);
  column->addFixed(totalSlot_, 672, 130, Qt::AlignHCenter);
  column->addGap(40);
  column->addWidget(title_);
  column->addGap(10);
  column->addFixed(help_, 400, 70, Qt::AlignHCenter);
  auto* row = new ScaledRow;
  row->addStretch(1);
  row->addFixed(animation_, 400, 600);
  auto* side = new ScaledColumn;
  side->addWidget(countdownNumber_);
  side->addWidget(actionRequired_);
  side->addStretch();
  row->addLayout(side, 1);
  column->addLayout(row);
  column->addGap(30);
  column->addFixed(back_, 284, 80, Qt::AlignHCenter);
  column->addStretch();
  column->addWidget(footer_);
  column->addWidget(bottomAd_);

  connect(help_, &TapArea::tapped, this, &QRcodePaymentPage::_helpClick);
  connect(back_, &TapArea::tapped, this, &QRcodePaymentPage::_backClick);
  connect(&SharedState::cart(), &CartProvider::changed, this, &QRcodePaymentPage::redrawTotal);

  idleTimer_.setSingleShot(true);
  idleTimer_.setInterval(kIdleMs);
  connect(&idleTimer_, &ClockTimer::timeout, this, [this] {
    showCountdown_ = true;
    redrawCountdown();
    _start60Timer();
  });
  countdownTimer_.setInterval(kTickMs);
  connect(&countdownTimer_, &ClockTimer::timeout, this, [this] {
    if (countdown_ != 0) {
      --countdown_;
      redrawCountdown();
      return;
    }
    countdownTimer_.stop();
    _handleInactivity();
  });
  cancelOfferTimer_.setSingleShot(true);
  cancelOfferTimer_.setInterval(kCancelOfferMs);
  connect(&cancelOfferTimer_, &ClockTimer::timeout, this, &QRcodePaymentPage::offerCancel);
  transactionPoll_.setInterval(kTransactionPollMs);
  connect(&transactionPoll_, &ClockTimer::timeout, this, [this] {
    if (!transactionKnown()) return;
    transactionPoll_.stop();
    redrawDialog();
  });

  qApp->installEventFilter(this);
  redrawCountdown();

  // Opening: the order is filed; scanning is possible at once.
  runDetached(this, "file the QR order", _initOrder());
  _initializeIdleTimer();
}

QRcodePaymentPage::~QRcodePaymentPage() { qApp->removeEventFilter(this); }

QCoro::Task<> QRcodePaymentPage::_initOrder() {
  filing_ = PendingResult<bool>();
  const PendingResult<bool> filing = filing_;
  QPointer<QRcodePaymentPage> self(this);
  // The filing runs on by itself: the order on the server must not depend on this screen.
  runDetached(nullptr, "QR order filing",
              settleFiling(filing, CheckoutService::instance().doAlipay()));
  const bool filed = co_await filing;
  if (self) self->filed_ = filed;
}

void QRcodePaymentPage::_initializeIdleTimer() {
  idleTimer_.stop();
  if (countdownTimer_.isActive() || showCountdown_) {
    countdownTimer_.stop();
    showCountdown_ = false;
    countdown_ = kCountdownFrom;
    redrawCountdown();
  }
  idleTimer_.start();
}

void QRcodePaymentPage::_start60Timer() { countdownTimer_.start(); }

void QRcodePaymentPage::_reset60Seconds() {
  if (countdown_ == kCountdownFrom) return;
  countdown_ = kCountdownFrom;
  redrawCountdown();
}

void QRcodePaymentPage::_handleInactivity() {
  LogHelper::logInfo("inactivity at: qrcode payment screen");
  if (DialogLayer* dialogs = DialogLayer::of(this)) dialogs->closeKeyedDialog(false);
  CartProvider& cart = SharedState::cart();
  cart.setSelectedTip(TipSelection{});
  if (Navigator* nav = navigator())
    runDetached(nullptr, "return to the start", nav->pushNamedAndRemoveAll(RouteNames::start));
  TranslationService::instance().setLocale(u"en_US");
  if (cart.order()) cart.clearCart();
}

void QRcodePaymentPage::_handleScanQrcode(const QString& code) {
  focusScanner();
  scanner_->clear();
  // One payment at a time, and none once paid: a second Enter while the dialog is up, or a
  // scan that reaches the field after the success, pays nothing.
  if (dialog_ || paid_ || !isTopPage()) return;
  runDetached(this, "QR payment", _showProcesing(code));
  _cancelAllTimer();
  cancelOfferTimer_.start();
}

QCoro::Task<> QRcodePaymentPage::_showProcesing(QString code) {
  QPointer<QRcodePaymentPage> self(this);
  auto* dialog = new QrProcessingDialog;
  dialog_ = dialog;
  scanned_ = false;
  connect(dialog, &QrProcessingDialog::cancelTapped, this, &QRcodePaymentPage::_cancelCitcon);
  connect(dialog, &QrProcessingDialog::tryAgainTapped, this, &QRcodePaymentPage::_tryAgain);
  status_ = QrcPaymentStatus::Pending;
  descriptionKey_.clear();
  redrawDialog();
  DialogOptions options;
  options.carriesNavigatorKey = true;
  runDetached(this, "QR processing dialog", DialogHelper::show(this, dialog, options));
  if (showCancel_) transactionPoll_.start();

  // No code goes to the proxy before the order is on the local server.
  const bool filed = co_await PendingResult<bool>(filing_);
  if (!self || self->dialog_ != dialog) co_return;
  if (!filed) {
    cancelOfferTimer_.stop();
    setStatus(QrcPaymentStatus::Failed, QStringLiteral("qrCodePay.orderNotFiled"));
    co_return;
  }

  scanned_ = true;
  PaymentProcessResult result;
  bool failed = false;
  try {
    result = co_await CheckoutService::instance().proccessingCitconPayment(code);
  } catch (...) {
    // The proxy could not be asked (no connection, an error status, an unreadable answer).
    failed = true;
  }
  if (!self || self->dialog_ != dialog) co_return;
  cancelOfferTimer_.stop();
  transactionPoll_.stop();
  if (failed) {
    setStatus(QrcPaymentStatus::Failed, QStringLiteral("qrCodePay.serviceError"));
    co_return;
  }
  if (!result.success) {
    const QString message = result.message.value_or(QString());
    setStatus(message == QLatin1String("02")   ? QrcPaymentStatus::InvalidBarcode
              : message == QLatin1String("89") ? QrcPaymentStatus::Cancelled
                                               : QrcPaymentStatus::Failed);
    co_return;
  }

  // Paid: the success shows once the invoice is booked; the dialog stays at processing meanwhile.
  paid_ = true;
  showCancel_ = false;
  redrawDialog();
  const auto payment = CheckoutService::instance().payment();
  const bool booked = payment ? co_await PendingResult<bool>(payment->qrBooking) : false;
  if (!self || self->dialog_ != dialog) co_return;
  if (!booked) {
    // Taken but not booked: the order slip and the way to the cashier, who settles it with the
    // order number, as on the card road.
    dialog_ = nullptr;
    DialogHelper::close(dialog, false);
    // Named before the co_await: the compiler mishandles temporaries inside one.
    const auto& order = SharedState::cart().order();
    QString seqNum = QString::fromStdString(order ? order->seqNum.value_or("0") : "0");
    co_await PayAtCashierDialog::raise(this, std::move(seqNum));
    co_return;
  }
  setStatus(QrcPaymentStatus::Success);
  co_await Clock::instance().sleep(kSuccessPauseMs);
  if (!self || self->dialog_ != dialog) co_return;
  dialog_ = nullptr;
  DialogHelper::close(dialog, true);
  if (Navigator* nav = navigator())
    runDetached(nullptr, "open the receipt choice", nav->push(RouteNames::receipt));
}

void QRcodePaymentPage::_cancelAllTimer() {
  idleTimer_.stop();
  countdownTimer_.stop();
  if (showCountdown_ || countdown_ != kCountdownFrom) {
    showCountdown_ = false;
    countdown_ = kCountdownFrom;
    redrawCountdown();
  }
}

void QRcodePaymentPage::offerCancel() {
  if (showCancel_) return;
  showCancel_ = true;
  if (!transactionKnown()) transactionPoll_.start();
  redrawDialog();
}

bool QRcodePaymentPage::transactionKnown() const {
  if (!scanned_ || paid_) return false;
  const auto answer = CheckoutService::instance().citconResponse();
  return answer && answer->transaction_id && !answer->transaction_id->empty();
}

void QRcodePaymentPage::_cancelCitcon() {
  if (!dialog_ || !transactionKnown()) return;
  cancelOfferTimer_.stop();
  transactionPoll_.stop();
  // The payment road gives its own result once the proxy has cancelled.
  runDetached(nullptr, "QR cancel", CheckoutService::instance().citconCancel());
  showCancel_ = false;
  redrawDialog();
}

void QRcodePaymentPage::_tryAgain() {
  if (!dialog_ || status_ == QrcPaymentStatus::Pending) return;
  QrProcessingDialog* dialog = dialog_;
  dialog_ = nullptr;
  DialogHelper::close(dialog, false);
  focusScanner();
  scanner_->clear();
  status_ = QrcPaymentStatus::Pending;
  // An order that could not be filed is filed again before the next code.
  if (!filed_ && filing_.isDone()) runDetached(this, "file the QR order", _initOrder());
  _initializeIdleTimer();
}

void QRcodePaymentPage::_helpClick() {
  if (!isTopPage() || dialog_ || helpDialog_) return;
  // Over the whole window, so that a tap anywhere, on the picture or around it, closes it.
  auto* content = new TapArea;
  content->setObjectName(QStringLiteral("qrHelpDialog"));
  content->setAttribute(Qt::WA_TranslucentBackground);
  auto* picture = new QLabel(content);
  picture->setObjectName(QStringLiteral("qrHelpPicture"));
  picture->setAlignment(Qt::AlignCenter);
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  picture->setPixmap(assetPixmap(QStringLiteral("qrcHelp.png"), DesignScale::size(800, 800)));
  auto* column = new ScaledColumn(content);
  column->addStretch();
  column->addFixed(picture, 800, 800, Qt::AlignHCenter);
  column->addStretch();
  helpDialog_ = content;
  connect(content, &TapArea::tapped, content, [content] { DialogHelper::close(content); });
  DialogOptions options;
  options.carriesNavigatorKey = true;
  options.placement = DialogPlacement::Fill;
  runDetached(this, "QR help", DialogHelper::show(this, content, options));
}

void QRcodePaymentPage::_backClick() {
  if (!isTopPage() || dialog_) return;
  if (Navigator* nav = navigator())
    runDetached(this, "back to the tip",
                nav->pushReplacement(RouteNames::tipInput, QStringLiteral("qrcode")));
}

void QRcodePaymentPage::setStatus(QrcPaymentStatus status, const QString& descriptionKey) {
  status_ = status;
  descriptionKey_ = descriptionKey;
  redrawDialog();
}

void QRcodePaymentPage::redrawDialog() {
  if (dialog_) dialog_->show(status_, showCancel_ && transactionKnown(), descriptionKey_);
}

void QRcodePaymentPage::redrawCountdown() {
  countdownNumber_->setText(showCountdown_ ? QString::number(countdown_) : QString());
  actionRequired_->setText(showCountdown_ ? i18n(QStringLiteral("qrCodePay.actionRequired"))
                                          : QString());
}

void QRcodePaymentPage::redrawTotal() {
  const auto& order = SharedState::cart().order();
  total_->setText(i18n(QStringLiteral("total")) +
                  moneyLabel(order ? order->totalAmt.value_or(0.0) : 0.0));
}

void QRcodePaymentPage::focusScanner() { scanner_->focusField(); }

void QRcodePaymentPage::showEvent(QShowEvent* event) {
  Page::showEvent(event);
  focusScanner();
}

bool QRcodePaymentPage::eventFilter(QObject* watched, QEvent* event) {
  // The touch detector: every tap or drag on this screen's own widgets (not on a dialog above).
  if (isTouch(event) && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget == this || isAncestorOf(widget)) _reset60Seconds();
  }
  return false;
}

void QRcodePaymentPage::retranslate() {
  title_->setText(i18n(QStringLiteral("qrCodePay.title")));
  help_->setText(i18n(QStringLiteral("qrCodePay.help")));
  back_->setText(i18n(QStringLiteral("back")));
  redrawCountdown();
  redrawTotal();
}

void QRcodePaymentPage::relayout() {
  total_->setFont(DesignScale::font(80, QFont::Black));
  title_->setFont(DesignScale::font(50, QFont::Bold));
  countdownNumber_->setFont(DesignScale::font(80, QFont::Bold));
  actionRequired_->setFont(DesignScale::font(28));
}
