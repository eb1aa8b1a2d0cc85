#include "route/routes.h"

#include <QLabel>

#include "pages/cash_payment_complete_page.h"
#include "pages/credit_card_payment_complete_page.h"
#include "pages/credit_card_processing_page.h"
#include "pages/credit_card_signature_page.h"
#include "pages/home.h"
#include "pages/home_page.h"
#include "pages/join_loyalty_page.h"
#include "pages/login_page.h"
#include "pages/menu_page.h"
#include "pages/payment_method_page.h"
#include "pages/qrcode_payment_page.h"
#include "pages/receipt_selection_page.h"
#include "pages/start_page.h"
#include "pages/tip_input_page.h"
#include "pages/view_order_page.h"
#include "route/kiosk_root.h"
#include "services/log_categories.h"
#include "ui/page.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"

namespace {

template <class Page>
RouteFactory make() {
  return [](const QVariant&) -> QWidget* { return new Page; };
}

QWidget* notFoundPage(const QVariant&) {
  qCWarning(kioskLog, "ERROR====>ROUTE WAS NOT FONUND!!!");
  auto* page = new Page(QStringLiteral("InvalidUrlPage"));
  QLabel* text = plainLabel(QString::fromLatin1(Routes::kNotFoundText),
                            LabelStyle{30, QFont::Normal, {}, Qt::AlignCenter}, page);
  text->setObjectName(QStringLiteral("invalidUrlText"));
  (new ScaledColumn(page))->addWidget(text);
  return page;
}

}  // namespace

RouteTable Routes::generator(KioskRoot& root) {
  RouteTable table;
  table.add(RouteNames::login, make<LoginPage>());
  table.add(RouteNames::home, make<HomePage>());
  // The option wizard and the combo item screen are built by their callers.
  table.add(RouteNames::option, RouteTable::argumentPage());
  table.add(RouteNames::comboOption, RouteTable::argumentPage());
  table.add(RouteNames::viewOrder, make<ViewOrderPage>());
  table.add(RouteNames::joinLoyalty, make<JoinLoyaltyPage>());
  // Checkout: "/tipInput" takes the payment type text ("creditCard" or "qrcode").
  table.add(RouteNames::paymentMethod, make<PaymentMethodPage>());
  table.add(RouteNames::tipInput, [](const QVariant& paymentType) -> QWidget* {
    return new TipInputPage(paymentType.toString());
  });
  table.add(RouteNames::ccProcessing, [&root](const QVariant&) -> QWidget* {
    return new CreditCardProcessingPage(root.cardSale(), root.cart(), root.translations());
  });
  table.add(RouteNames::ccSignature, [&root](const QVariant&) -> QWidget* {
    return new CreditCardSignaturePage(root.cardSale(), root.cart(), root.settings());
  });
  table.add(RouteNames::qrcodePay, [&root](const QVariant&) -> QWidget* {
    return new QRcodePaymentPage(root.checkout(), root.cart(), root.translations());
  });
  table.add(RouteNames::receipt, make<ReceiptSelectionPage>());
  table.add(RouteNames::textOrEmail, RouteTable::argumentPage());
  table.add(RouteNames::ccPaymentComplete, make<CreditCardPaymentCompletePage>());
  table.add(RouteNames::cashPaymentComplete, make<CashPaymentCompletePage>());
  table.add(RouteNames::menu, make<MenuPage>());
  table.setFallback(make<Home>());
  return table;
}

RouteTable Routes::router() {
  RouteTable router;
  router.setFallback(&notFoundPage);
  router.add(RouteNames::start, make<StartPage>());
  router.add(RouteNames::login, make<LoginPage>());
  router.add(RouteNames::home, make<HomePage>());
  router.add(RouteNames::menu, make<MenuPage>());
  return router;
}
