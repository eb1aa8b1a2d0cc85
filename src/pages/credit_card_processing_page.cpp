#include "pages/credit_card_processing_page.h"

#include <QLabel>
#include <QStackedLayout>

#include "foundation/clock.h"
#include "model/order_entity.h"
#include "pages/card_warning_dialog.h"
#include "pages/tip_input_page.h"
#include "services/asset_paths.h"
#include "services/card_sale.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/label_button.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/progress_ring.h"
#include "widgets/top_total_view.h"

CreditCardProcessingPage::CreditCardProcessingPage(const Parts& parts, QWidget* parent)
    : Page(parts.translations, QStringLiteral("CreditCardProcessingPage"), parent),
      cashier_(parts.cashier),
      cart_(parts.cart),
      session_(new CardPaymentSession(parts.cardSale, parts.cart, parts.translations, this)),
      total_(new TopTotalView(parts.translations, 0, this)),
      title_(plainLabel(QString(), this)),
      machine_(new QLabel(this)),
      ring_(new ProgressRing(parts.clock, this, AppTheme::primary)),
      buttons_(new QWidget(this)),
      back_(new LabelButton(FaceLooks::back(), buttons_)),
      tryAgain_(new LabelButton(FaceLooks::filled(AppTheme::primaryDark), buttons_)),
      footer_(new PoweredByVELMIX(this)) {
  title_->setObjectName(QStringLiteral("processingTitle"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  setLabelColor(title_, AppTheme::text);
  machine_->setObjectName(QStringLiteral("ccMachine"));
  machine_->setAlignment(Qt::AlignCenter);
  machineImage_.load(AssetPaths::locate(QStringLiteral("images/ccMachine.png")));
  ring_->setObjectName(QStringLiteral("progressRing"));
  buttons_->setObjectName(QStringLiteral("processingButtons"));
  back_->setObjectName(QStringLiteral("backButton"));
  tryAgain_->setObjectName(QStringLiteral("tryAgainButton"));
  footer_->setObjectName(QStringLiteral("footer"));
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* row = new ScaledRow(buttons_);
  row->addStretch();
  row->addFixed(back_, 284, 80);
  row->addGap(30);
  row->addFixed(tryAgain_, 284, 80);
  row->addStretch();

  auto* column = new ScaledColumn(this);
  CheckoutFrame::addHeader(parts.frame, column, this, total_, true, 50);
  column->addGap(36);
  column->addFixed(title_, 1000, 0, Qt::AlignHCenter);
  column->addGap(36);
  column->addFixed(machine_, 570, 570, Qt::AlignHCenter);
  column->addGap(60);
  // The ring and the buttons share one place: only one of them shows.
  auto* action = new ScaledGrid;
  action->addFixed(ring_, 0, 0, 80, 80, Qt::AlignCenter);
  action->addFixed(buttons_, 0, 0, 0, 80);
  column->addLayout(action);
  CheckoutFrame::addFooter(parts.frame.ads, column, this, footer_);

  connect(back_, &TapArea::tapped, this, &CreditCardProcessingPage::_backClick);
  connect(tryAgain_, &TapArea::tapped, this, &CreditCardProcessingPage::_tryAgainClick);
  connect(&cart_, &CartProvider::changed, this, &CreditCardProcessingPage::redraw);
  connect(session_, &CardPaymentSession::processingChanged, this,
          &CreditCardProcessingPage::setProcessing);
  connect(session_, &CardPaymentSession::approved, this, [this] {
    navigator()->push(RouteNames::ccSignature, QVariant::fromValue(session_->payment()));
  });
  connect(session_, &CardPaymentSession::failed, this, [this](const QString& message) {
    runDetached(this, "card warning", _showWarning(message));
  });
  connect(session_, &CardPaymentSession::gaveUp, this, [this] {
    runDetached(this, "card road to the cashier", _switchToCashPayment(session_->payment()));
  });
  setProcessing(true);
  redraw();
}

void CreditCardProcessingPage::showEvent(QShowEvent* event) {
  Page::showEvent(event);
  session_->start();  // the first attempt starts once the screen is on the stack
}

void CreditCardProcessingPage::redraw() {
  const auto& order = cart_.order();
  total_->setAmount(order ? order->totalAmt.value_or(0.0) : 0.0);
}

void CreditCardProcessingPage::setProcessing(bool processing) {
  ring_->setVisible(processing);
  buttons_->setVisible(!processing);
}

QCoro::Task<> CreditCardProcessingPage::_showWarning(QString message) {
  DialogOptions options;
  options.carriesNavigatorKey = true;
  options.placement = DialogPlacement::Fill;
  options.animation = DialogAnimation::DropIn;
  co_await DialogHelper::show(this, new CardWarningDialog(translations(), message), options);
}

QCoro::Task<> CreditCardProcessingPage::_switchToCashPayment(PaymentHandle payment) {
  co_await PayAtCashierDialog::raise(cashier_, this, std::move(payment));
}

void CreditCardProcessingPage::_tryAgainClick() {
  if (isTopPage()) session_->tryAgain();
}

void CreditCardProcessingPage::_backClick() {
  if (session_->isProcessing() || !isTopPage()) return;
  navigator()->pushReplacement(RouteNames::tipInput, TipInputPage::kCreditCard);
}

void CreditCardProcessingPage::retranslate() {
  title_->setText(translations().translate(QStringLiteral("ccProcessing.processingTitle")));
  back_->setText(translations().translate(QStringLiteral("back")));
  tryAgain_->setText(translations().translate(QStringLiteral("ccProcessing.tryAgain")));
}

void CreditCardProcessingPage::relayout() {
  title_->setFont(DesignScale::font(42, QFont::DemiBold));
  const int side = DesignScale::px(570);
  machine_->setPixmap(machineImage_.isNull() ? QPixmap()
                                             : machineImage_.scaled(side, side, Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation));
}
