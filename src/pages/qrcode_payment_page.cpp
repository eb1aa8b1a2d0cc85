#include "pages/qrcode_payment_page.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "foundation/clock.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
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

QRcodePaymentPage::QRcodePaymentPage(const Parts& parts, QWidget* parent)
    : Page(parts.translations, QStringLiteral("QRcodePaymentPage"), parent),
      cashier_(parts.cashier),
      clock_(parts.clock),
      cart_(parts.cart),
      session_(
          new QrPaymentSession(parts.checkout, parts.cart, parts.translations, parts.clock, this)),
      topAd_(new QWidget(this)),
      newOrder_(new QWidget(this)),
      totalSlot_(new QWidget(this)),
      total_(plainLabel(QString(), totalSlot_)),
      title_(plainLabel(QString(), this)),
      help_(new TextButton({.fill = Qt::transparent, .label = AppTheme::accent, .fontUnits = 34},
                           this)),
      animation_(new ScanAnimation(parts.clock, this)),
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
  (new ScaledColumn(topAd_))->addWidget(new TopAd(parts.ads, topAd_));
  (new ScaledColumn(bottomAd_))->addWidget(new BottomAd(parts.ads, bottomAd_));
  (new ScaledColumn(newOrder_))
      ->addWidget(new NewOrderButton(parts.cart, parts.translations, newOrder_));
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
  connect(&cart_, &CartProvider::changed, this, &QRcodePaymentPage::redrawTotal);

  connect(session_, &QrPaymentSession::countdownChanged, this, &QRcodePaymentPage::redrawCountdown);
  connect(session_, &QrPaymentSession::processingStarted, this,
          &QRcodePaymentPage::openProcessingDialog);
  connect(session_, &QrPaymentSession::processingChanged, this, &QRcodePaymentPage::redrawDialog);
  connect(session_, &QrPaymentSession::succeeded, this, &QRcodePaymentPage::onSucceeded);
  connect(session_, &QrPaymentSession::bookingFailed, this, [this] {
    runDetached(this, "QR payment to the cashier", toTheCashier(session_->payment()));
  });
  connect(session_, &QrPaymentSession::timedOut, this, &QRcodePaymentPage::returnToStart);

  qApp->installEventFilter(this);
  redrawCountdown();

  // Opening: the order is filed; scanning is possible at once.
  session_->start();
}

QRcodePaymentPage::~QRcodePaymentPage() { qApp->removeEventFilter(this); }

void QRcodePaymentPage::returnToStart() {
  if (DialogLayer* dialogs = DialogLayer::of(this)) dialogs->closeKeyedDialog(false);
  if (Navigator* nav = navigator())
    runDetached(nullptr, "return to the start", nav->pushNamedAndRemoveAll(RouteNames::start));
}

void QRcodePaymentPage::_handleScanQrcode(const QString& code) {
  focusScanner();
  scanner_->clear();
  if (dialog_ || !isTopPage()) return;
  session_->scan(code);
}

void QRcodePaymentPage::openProcessingDialog() {
  auto* dialog = new QrProcessingDialog(clock_, translations());
  dialog_ = dialog;
  connect(dialog, &QrProcessingDialog::cancelTapped, session_, &QrPaymentSession::cancel);
  connect(dialog, &QrProcessingDialog::tryAgainTapped, this, &QRcodePaymentPage::_tryAgain);
  // Closed by anything else (the return to the start): its payment's result is not shown.
  connect(dialog, &QObject::destroyed, session_,
          [session = session_, attempt = session_->attempt()] { session->abandon(attempt); });
  redrawDialog();
  DialogOptions options;
  options.carriesNavigatorKey = true;
  runDetached(this, "QR processing dialog", DialogHelper::show(this, dialog, options));
}

void QRcodePaymentPage::closeProcessingDialog(bool result) {
  QrProcessingDialog* dialog = dialog_;
  dialog_ = nullptr;
  if (dialog) DialogHelper::close(dialog, result);
}

void QRcodePaymentPage::onSucceeded() {
  closeProcessingDialog(true);
  if (Navigator* nav = navigator())
    runDetached(nullptr, "open the receipt choice",
                nav->push(RouteNames::receipt, QVariant::fromValue(session_->payment())));
}

QCoro::Task<> QRcodePaymentPage::toTheCashier(PaymentHandle payment) {
  closeProcessingDialog(false);
  co_await PayAtCashierDialog::raise(cashier_, this, std::move(payment));
}

void QRcodePaymentPage::_tryAgain() {
  if (!dialog_ || !session_->tryAgain()) return;
  closeProcessingDialog(false);
  focusScanner();
  scanner_->clear();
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

void QRcodePaymentPage::redrawDialog() {
  if (dialog_)
    dialog_->show(session_->status(), session_->cancelOffered(), session_->descriptionKey());
}

void QRcodePaymentPage::redrawCountdown() {
  const bool shown = session_->showCountdown();
  countdownNumber_->setText(shown ? QString::number(session_->countdown()) : QString());
  actionRequired_->setText(
      shown ? translations().translate(QStringLiteral("qrCodePay.actionRequired")) : QString());
}

void QRcodePaymentPage::redrawTotal() {
  const auto& order = cart_.order();
  total_->setText(translations().translate(QStringLiteral("total")) +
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
    if (widget == this || isAncestorOf(widget)) session_->touched();
  }
  return false;
}

void QRcodePaymentPage::retranslate() {
  title_->setText(translations().translate(QStringLiteral("qrCodePay.title")));
  help_->setText(translations().translate(QStringLiteral("qrCodePay.help")));
  back_->setText(translations().translate(QStringLiteral("back")));
  redrawCountdown();
  redrawTotal();
}

void QRcodePaymentPage::relayout() {
  total_->setFont(DesignScale::font(80, QFont::Black));
  title_->setFont(DesignScale::font(50, QFont::Bold));
  countdownNumber_->setFont(DesignScale::font(80, QFont::Bold));
  actionRequired_->setFont(DesignScale::font(28));
}
