#include "pages/credit_card_signature_page.h"

#include <QLabel>
#include <QPainter>

#include "foundation/clock.h"
#include "model/order_entity.h"
#include "pages/customer_name_dialog.h"
#include "platform/touch_keyboard.h"
#include "services/card_sale.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "ui/toast_service.h"
#include "widgets/label_button.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/progress_ring.h"
#include "widgets/signature_pad.h"
#include "widgets/top_total_view.h"

namespace {

// The signing area: the signature line across it, near its bottom edge.
class SigningArea : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int inset = DesignScale::px(40) + (width() - DesignScale::px(950)) / 2;
    const int y = height() - DesignScale::px(90);
    painter.fillRect(QRect(inset, y, width() - 2 * inset, std::max(1, DesignScale::px(5))),
                     AppTheme::primary);
  }
};

}  // namespace

CreditCardSignaturePage::CreditCardSignaturePage(const Parts& parts, ToastService& toasts,
                                                 PaymentHandle payment, QWidget* parent)
    : Page(parts.translations, QStringLiteral("CreditCardSignaturePage"), parent),
      cashier_(parts.cashier),
      keyboard_(parts.keyboard),
      toasts_(toasts),
      sale_(parts.cardSale),
      cart_(parts.cart),
      session_(new CardSignatureSession(parts.cardSale, parts.cart, parts.settings,
                                        std::move(payment), this)),
      total_(new TopTotalView(parts.translations, 0, this)),
      pleaseSign_(plainLabel(QString(), this)),
      area_(new SigningArea(this)),
      pad_(new SignaturePad(area_, AppTheme::primaryDark, 6)),
      clear_(new TapArea(area_)),
      clearIcon_(new QLabel(clear_)),
      agree_(plainLabel(QString(), this)),
      ring_(new ProgressRing(parts.clock, this, AppTheme::primary)),
      confirm_(new LabelButton(FaceLooks::filled(AppTheme::accent), this)),
      footer_(new PoweredByVELMIX(this)) {
  pleaseSign_->setObjectName(QStringLiteral("pleaseSignText"));
  pleaseSign_->setAlignment(Qt::AlignCenter);
  setLabelColor(pleaseSign_, AppTheme::text);
  area_->setObjectName(QStringLiteral("signingArea"));
  pad_->setObjectName(QStringLiteral("signaturePad"));
  clear_->setObjectName(QStringLiteral("clearButton"));
  clearIcon_->setAlignment(Qt::AlignCenter);
  clearIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
  (new ScaledColumn(clear_))->addWidget(clearIcon_);
  agree_->setObjectName(QStringLiteral("agreeText"));
  agree_->setAlignment(Qt::AlignCenter);
  agree_->setWordWrap(true);
  setLabelColor(agree_, AppTheme::text);
  ring_->setObjectName(QStringLiteral("progressRing"));
  confirm_->setObjectName(QStringLiteral("confirmPayButton"));
  footer_->setObjectName(QStringLiteral("footer"));
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);

  // The pad centred in the area, the clear button at its lower left.
  auto* areaGrid = new ScaledGrid(area_);
  areaGrid->addFixed(pad_, 0, 0, 800, 300, Qt::AlignHCenter | Qt::AlignTop);
  areaGrid->setMargins(0, 60, 0, 20);
  areaGrid->addFixed(clear_, 0, 0, 70, 70, Qt::AlignLeft | Qt::AlignBottom);

  auto* column = new ScaledColumn(this);
  CheckoutFrame::addHeader(parts.frame, column, this, total_, false, 136);
  column->addGap(50);
  column->addWidget(pleaseSign_);
  column->addGap(36);
  column->addFixed(area_, 1000, 500, Qt::AlignHCenter);
  column->addGap(20);
  column->addFixed(agree_, 1000, 0, Qt::AlignHCenter);
  column->addGap(40);
  auto* action = new ScaledGrid;
  action->addFixed(ring_, 0, 0, 80, 80, Qt::AlignCenter);
  action->addFixed(confirm_, 0, 0, 543, 80, Qt::AlignCenter);
  column->addLayout(action);
  CheckoutFrame::addFooter(parts.frame.ads, column, this, footer_);

  connect(clear_, &TapArea::tapped, this, &CreditCardSignaturePage::_clearClick);
  connect(confirm_, &TapArea::tapped, this,
          [this] { runDetached(this, "signature confirm", _confirmClick()); });
  connect(&cart_, &CartProvider::changed, this, &CreditCardSignaturePage::redraw);
  connect(session_, &CardSignatureSession::submittingChanged, this,
          &CreditCardSignaturePage::setSubmitting);
  // The sale booked elsewhere (the inactivity watchdog): the name is not needed any more.
  connect(&sale_, &CardSale::bookingStarted, this, &CreditCardSignaturePage::closeNameDialog);
  setSubmitting(false);
  redraw();
}

CreditCardSignaturePage::~CreditCardSignaturePage() { closeNameDialog(); }

void CreditCardSignaturePage::closeNameDialog() {
  if (nameDialog_) DialogHelper::close(nameDialog_, false);
}

void CreditCardSignaturePage::redraw() {
  const auto& order = cart_.order();
  total_->setAmount(order ? order->totalAmt.value_or(0.0) : 0.0);
}

void CreditCardSignaturePage::setSubmitting(bool submitting) {
  ring_->setVisible(submitting);
  confirm_->setVisible(!submitting);
}

void CreditCardSignaturePage::_clearClick() { pad_->clear(); }

QCoro::Task<> CreditCardSignaturePage::_confirmClick() {
  if (session_->isSubmitting() || !isTopPage()) co_return;
  QPointer<CreditCardSignaturePage> self(this);
  using Outcome = CardSignatureSession::Outcome;
  const Outcome outcome = co_await session_->confirm(
      !pad_->isEmpty(), [this](std::shared_ptr<OrderEntity> order) { return askName(order); },
      [this] { return pad_->toPngBase64(); });
  if (!self) co_return;
  switch (outcome) {
    case Outcome::Unsigned:
      toasts_.show(translations().translate(QStringLiteral("signature.signName")));
      break;
    case Outcome::Booked:
      navigator()->push(RouteNames::receipt, QVariant::fromValue(session_->payment()));
      break;
    case Outcome::Refused: {
      // Named before the co_await: the compiler mishandles temporaries inside one.
      PaymentHandle payment = session_->payment();
      co_await PayAtCashierDialog::raise(cashier_, this, std::move(payment));
      break;
    }
    case Outcome::Ignored:
    case Outcome::Dropped:
      break;
  }
}

QCoro::Task<bool> CreditCardSignaturePage::askName(std::shared_ptr<OrderEntity> order) {
  QPointer<CreditCardSignaturePage> self(this);
  keyboard_.show();
  auto* dialog = new CustomerNameDialog(keyboard_, translations(), std::move(order));
  nameDialog_ = dialog;
  DialogOptions options;  // not keyed: the idle question does not close it
  options.animation = DialogAnimation::DropIn;
  const QVariant answer = co_await DialogHelper::show(this, dialog, options);
  co_return self&& answer.isValid() && answer.toBool();
}

void CreditCardSignaturePage::retranslate() {
  pleaseSign_->setText(translations().translate(QStringLiteral("signature.pleaseSign")));
  agree_->setText(translations().translate(QStringLiteral("signature.agree")));
  confirm_->setText(translations().translate(QStringLiteral("signature.confirmPay")));
}

void CreditCardSignaturePage::relayout() {
  pleaseSign_->setFont(DesignScale::font(42, QFont::DemiBold));
  agree_->setFont(DesignScale::font(18, QFont::Bold));
  clearIcon_->setPixmap(Icons::pixmap(StandardIcon::Close, DesignScale::px(50), AppTheme::primary));
}
