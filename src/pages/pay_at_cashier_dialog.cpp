#include "pages/pay_at_cashier_dialog.h"

#include <QLabel>
#include <QPointer>

#include "services/asset_paths.h"
#include "services/cart_provider.h"
#include "services/cashier_session.h"
#include "services/checkout_service.h"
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

PayAtCashierDialog::PayAtCashierDialog(CartProvider& cart, TranslationService& translations,
                                       const QString& seqNum, QWidget* parent)
    : DialogPanel(translations, QSizeF(716, 550), 20, parent),
      cart_(cart),
      translations_(translations),
      title_(plainLabel(QString(), this)),
      image_(new QLabel(this)),
      number_(plainLabel(QStringLiteral("# ") + seqNum, this)),
      instruction_(plainLabel(QString(), this)),
      ok_(new LabelButton(FaceLooks::ok(), this)) {
  setObjectName(QStringLiteral("payAtCashierDialog"));
  title_->setObjectName(QStringLiteral("payAtCashierTitle"));
  image_->setObjectName(QStringLiteral("payAtCashierImage"));
  number_->setObjectName(QStringLiteral("payAtCashierNumber"));
  instruction_->setObjectName(QStringLiteral("payAtCashierInstruction"));
  ok_->setObjectName(QStringLiteral("payAtCashierOk"));
  for (QLabel* label : {title_, number_, instruction_}) label->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  instruction_->setWordWrap(true);
  image_->setAlignment(Qt::AlignCenter);
  setLabelColor(title_, AppTheme::text);
  setLabelColor(number_, AppTheme::primary);
  setLabelColor(instruction_, AppTheme::text);
  warning_.load(AssetPaths::locate(QStringLiteral("images/warning.png")));

  auto* column = new ScaledColumn(this);
  column->setMargins(28, 30, 28, 30);
  column->addWidget(title_);
  column->addGap(16);
  column->addFixed(image_, 120, 120, Qt::AlignHCenter);
  column->addGap(8);
  column->addWidget(number_);
  column->addGap(8);
  column->addFixed(instruction_, 660, 0, Qt::AlignHCenter);
  column->addStretch();
  column->addFixed(ok_, 300, 80, Qt::AlignHCenter);
  connect(ok_, &TapArea::tapped, this, &PayAtCashierDialog::_okClick);
  refresh();
}

void PayAtCashierDialog::_okClick() {
  // A second tap finds the dialog closing already: the cart is cleared once.
  if (!DialogHelper::close(this, true)) return;
  cart_.clearCart();
}

void PayAtCashierDialog::retranslate() {
  title_->setText(translations_.translate(QStringLiteral("ccProcessing.paymentFailed")));
  instruction_->setText(translations_.translate(QStringLiteral("ccProcessing.proceedToCashier")));
  ok_->setText(translations_.translate(QStringLiteral("ok")));
}

void PayAtCashierDialog::relayout() {
  title_->setFont(DesignScale::font(40, QFont::DemiBold));
  number_->setFont(DesignScale::font(62, QFont::Bold));
  instruction_->setFont(DesignScale::font(30));
  const int side = DesignScale::px(120);
  image_->setPixmap(warning_.isNull() ? QPixmap()
                                      : warning_.scaled(side, side, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
}

QCoro::Task<bool> PayAtCashierDialog::raise(Parts parts, QWidget* context, PaymentHandle payment) {
  QPointer<Navigator> navigator(Navigator::of(context));
  const std::shared_ptr<OrderEntity> order = payment ? payment->order : nullptr;
  const QString seqNum = QString::fromStdString(order ? order->seqNum.value_or("0") : "0");
  // The slip is built from the order as it stands now and prints while the dialog shows.
  if (order) runDetached(nullptr, "print the order slip", parts.checkout.printOrderReceipt(order));
  DialogOptions options;
  options.carriesNavigatorKey = true;
  options.animation = DialogAnimation::DropIn;
  const QVariant result = co_await DialogHelper::show(
      context, new PayAtCashierDialog(parts.cart, parts.translations, seqNum), options);
  const bool ok = result.isValid() && result.toBool();
  if (ok && navigator)
    runDetached(navigator, "back to the start",
                navigator->pushNamedAndRemoveAll(RouteNames::start));
  co_return ok;
}

QCoro::Task<> PayAtCashierDialog::payAtCashier(Parts parts, CashierSession& session,
                                               QWidget* context) {
  QPointer<CashierSession> guard(&session);
  QPointer<QWidget> page(context);
  const CashierSession::Outcome outcome = co_await session.file();
  if (!guard || !page) co_return;
  if (outcome == CashierSession::Outcome::Filed) {
    if (Navigator* navigator = Navigator::of(context))
      runDetached(nullptr, "open the cash completion",
                  navigator->push(RouteNames::cashPaymentComplete));
    co_return;
  }
  if (outcome != CashierSession::Outcome::NotFiled) co_return;
  PaymentHandle payment = session.payment();
  co_await raise(parts, context, std::move(payment));
  if (guard) guard->finish();
}
