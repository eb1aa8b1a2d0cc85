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
#include "route/kiosk_services.h"
#include "services/checkout_payment.h"
#include "services/log_categories.h"
#include "services/translation_service.h"
#include "ui/page.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"

namespace {

// The screen built with the Parts its constructor names, which the root's bundle hands out by
// their types, and whatever else of the root it takes.
template <class Screen, class... Extra>
RouteFactory make(const KioskServices& services, Extra&... extra) {
  return [&services = services, ... extra = &extra](const QVariant&) -> QWidget* {
    return new Screen(services, *extra...);
  };
}

// The screens that take their few parts one by one.
RouteFactory homePage(const KioskServices& services) {
  return [&services](const QVariant&) -> QWidget* {
    return new HomePage(services.cart, services.settings, services.translations, services);
  };
}

QWidget* notFoundPage(TranslationService& translations) {
  qCWarning(kioskLog, "ERROR====>ROUTE WAS NOT FONUND!!!");
  auto* page = new Page(translations, QStringLiteral("InvalidUrlPage"));
  QLabel* text = plainLabel(QString::fromLatin1(Routes::kNotFoundText),
                            LabelStyle{30, QFont::Normal, {}, Qt::AlignCenter}, page);
  text->setObjectName(QStringLiteral("invalidUrlText"));
  (new ScaledColumn(page))->addWidget(text);
  return page;
}

}  // namespace

RouteTable Routes::generator(KioskRoot& root) {
  const KioskServices& services = root.services();
  ToastService& toasts = root.toasts();
  RouteTable table;
  table.add(RouteNames::login, make<LoginPage>(services, toasts));
  table.add(RouteNames::home, homePage(services));
  // The option wizard and the combo item screen are built by their callers.
  table.add(RouteNames::option, RouteTable::argumentPage());
  table.add(RouteNames::comboOption, RouteTable::argumentPage());
  table.add(RouteNames::viewOrder, make<ViewOrderPage>(services, toasts));
  table.add(RouteNames::joinLoyalty, make<JoinLoyaltyPage>(services, toasts));
  // Checkout: "/tipInput" takes the payment type text ("creditCard" or "qrcode").
  table.add(RouteNames::paymentMethod, make<PaymentMethodPage>(services));
  table.add(RouteNames::tipInput, [&services = services](const QVariant& paymentType) -> QWidget* {
    return new TipInputPage(services, paymentType.toString());
  });
  table.add(RouteNames::ccProcessing, make<CreditCardProcessingPage>(services));
  // The signature and the receipt choice take the payment they go on with.
  table.add(RouteNames::ccSignature,
            [&services = services, &toasts = toasts](const QVariant& payment) -> QWidget* {
              return new CreditCardSignaturePage(services, toasts, payment.value<PaymentHandle>());
            });
  table.add(RouteNames::qrcodePay, make<QRcodePaymentPage>(services));
  table.add(RouteNames::receipt, [&services = services](const QVariant& payment) -> QWidget* {
    return new ReceiptSelectionPage(services, payment.value<PaymentHandle>());
  });
  table.add(RouteNames::textOrEmail, RouteTable::argumentPage());
  table.add(RouteNames::ccPaymentComplete, [&services = services](const QVariant&) -> QWidget* {
    return new CreditCardPaymentCompletePage(services.cart, services.translations, services);
  });
  table.add(RouteNames::cashPaymentComplete, [&services = services](const QVariant&) -> QWidget* {
    return new CashPaymentCompletePage(services.cart, services.checkout, services.translations,
                                       services);
  });
  table.add(RouteNames::menu, make<MenuPage>(services, toasts));
  table.setFallback([&services = services](const QVariant&) -> QWidget* {
    return new Home(services.translations, services.settings, services.kioskSettings,
                    services.endpoints, services.clock);
  });
  return table;
}

RouteTable Routes::router(KioskRoot& root) {
  const KioskServices& services = root.services();
  ToastService& toasts = root.toasts();
  RouteTable router;
  router.setFallback([&translations = services.translations](const QVariant&) -> QWidget* {
    return notFoundPage(translations);
  });
  router.add(RouteNames::start, make<StartPage>(services, toasts));
  router.add(RouteNames::login, make<LoginPage>(services, toasts));
  router.add(RouteNames::home, homePage(services));
  router.add(RouteNames::menu, make<MenuPage>(services, toasts));
  return router;
}
