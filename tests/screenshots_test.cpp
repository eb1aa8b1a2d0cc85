// Renders every screen of the shell at the 1080 x 1920 design size, at 1920 x 1080 (letterboxed)
// and at 540 x 960, in English and Chinese, to PNG files in <build>/screenshots, so layouts can
// be checked by eye; and checks at each size that no named control is cut by its parent and that
// the maker's footer shows its mark whole.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QImage>
#include <QVBoxLayout>

#include "model/order_entity.h"
#include "order_test_store.h"
#include "pages/home.h"
#include "route/inactivity_watchdog.h"
#include "shell_fixture.h"
#include "ui/design_scale.h"
#include "ui/dialog_layer.h"
#include "ui/route_names.h"
#include "widgets/image_carousel.h"
#include "widgets/number_key_pad.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/signature_pad.h"
#include "widgets/virtual_keyboard.h"

namespace {
// Named controls that stick out of their parent, as "name: geometry in parent".
QStringList cutControls(QWidget* root) {
  QStringList cut;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    if (widget->objectName().isEmpty() || !widget->isVisible() || widget->isWindow()) continue;
    QWidget* parent = widget->parentWidget();
    if (qobject_cast<QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr))
      continue;  // content of a scroll area: larger by design
    if (!parent->rect().contains(widget->geometry()))
      cut << QStringLiteral("%1: %2,%3 %4x%5 in %6x%7")
                 .arg(widget->objectName())
                 .arg(widget->x())
                 .arg(widget->y())
                 .arg(widget->width())
                 .arg(widget->height())
                 .arg(parent->width())
                 .arg(parent->height());
  }
  return cut;
}
}  // namespace

class ScreenshotsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QString why;
    QVERIFY2(fx_.prepare(&why), qPrintable(why));
    fx_.useSetUpKiosk();
    dir_ = QCoreApplication::applicationDirPath() + "/../screenshots";
    QVERIFY(QDir().mkpath(dir_));
  }
  void cleanup() {
    fx_.resetStore();
    fx_.dropShell();
  }

  void screens_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("window");
    for (const QSize window : {QSize(1080, 1920), QSize(1920, 1080), QSize(540, 960)}) {
      const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
      QTest::newRow(qPrintable("en " + size)) << "en_US" << window;
      QTest::newRow(qPrintable("zh " + size)) << "zh_CH" << window;
    }
  }
  void screens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = QStringLiteral("%1x%2_%3")
                               .arg(window.width())
                               .arg(window.height())
                               .arg(locale == "en_US" ? "en" : "zh");

    // The start-up check's spinner.
    fx_.makeShell(window);
    TranslationService::instance().setLocale(locale);
    fx_.shell()->start();
    QVERIFY(qobject_cast<Home*>(fx_.navigator()->currentPage()));
    save("home_check", suffix);

    // The attract screen with the store's advertisements.
    QVERIFY(fx_.settleOn("StartPage"));
    if (locale != "en_US") fx_.tap(fx_.find("chinese"));
    auto* carousel = fx_.find<ImageCarousel>("adCarousel");
    QVERIFY(spinUntil([&] { return carousel->slide(0)->state() == NetworkImage::State::Loaded; }));
    save("start_page", suffix);

    // The eat-in or take-out screen, then the watchdog's question over it.
    fx_.tap(fx_.find("tapArea"));
    QVERIFY(fx_.settleOn("HomePage"));
    save("home_page", suffix);
    fx_.clock().advance(InactivityWatchdog::kIdleMs + 200);
    QVERIFY(fx_.shell()->watchdog()->isAsking());
    save("idle_dialog", suffix);
    fx_.dropShell();

    // The attract screen of a store without advertisements: the company logo.
    Json store = fx_.store();
    store["quillFernSetting"]["kioskADImagesList"] = Json::array();
    fx_.setStore(store);
    fx_.makeShell(window);
    TranslationService::instance().setLocale(locale);
    QVERIFY(fx_.startOnAttractScreen());
    auto* logo = fx_.find<NetworkImage>("companyLogo");
    QVERIFY(spinUntil([&] { return logo->state() == NetworkImage::State::Loaded; }));
    save("start_page_logo", suffix);
    fx_.dropShell();

    // The staff log-in of a kiosk not set up yet (English only), its checks failed.
    fx_.useEmptyKiosk();
    fx_.makeShell(window);
    fx_.shell()->start();
    QVERIFY(fx_.settleOn("LoginPage"));
    fx_.clock().advance(3000);
    fx_.tap(fx_.find("logInButton"));
    save("login_page", suffix);
    fx_.useSetUpKiosk();
  }

  // The on-screen keyboard (shift off and on) and the number pad on their panels, full width.
  void inputControls_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("window");
    for (const QSize window : {QSize(1080, 1920), QSize(540, 960)}) {
      const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
      QTest::newRow(qPrintable("en " + size)) << "en_US" << window;
      QTest::newRow(qPrintable("zh " + size)) << "zh_CH" << window;
    }
  }
  void inputControls() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    TranslationService::instance().setLocale(locale);
    DesignScale::setWindowSize(QSizeF(window));
    const QString suffix = suffixOf(locale, window);
    const int panelHeight = DesignScale::px(400);
    for (const bool shifted : {false, true}) {
      QWidget panel;
      panel.setObjectName(QStringLiteral("keyboardPanel"));
      panel.setAutoFillBackground(true);
      QPalette palette = panel.palette();
      palette.setColor(QPalette::Window, QColor(236, 239, 241));
      panel.setPalette(palette);
      auto* layout = new QVBoxLayout(&panel);
      layout->setContentsMargins(0, 0, 0, 0);
      auto* keyboard = new VirtualKeyboard({}, &panel);
      layout->addWidget(keyboard, 0, Qt::AlignTop);
      panel.resize(window.width(), panelHeight);
      panel.show();
      QVERIFY(QTest::qWaitForWindowExposed(&panel));
      if (shifted) {
        auto* shift = keyboard->findChild<QAbstractButton*>("key_shift");
        QTest::mouseClick(shift, Qt::LeftButton, {}, shift->rect().center());
      }
      QVERIFY(keyboard->geometry().bottom() < panelHeight);
      saveWidget(&panel, shifted ? "keyboard_shift" : "keyboard", suffix);
    }
    NumberKeyPad pad({});
    pad.resize(window.width(), panelHeight);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    saveWidget(&pad, "number_pad", suffix);
  }

  // The loyalty screen: the join form with its checks failed and the keyboard up, and the
  // sign-in form with the number pad.
  void loyaltyScreen_data() { screens_data(); }
  void loyaltyScreen() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = suffixOf(locale, window);
    fx_.setKioskFlags(false, true);
    fx_.makeShell(window);
    TranslationService::instance().setLocale(locale);
    QVERIFY(fx_.startOnAttractScreen());
    fx_.tap(fx_.find("tapArea"));
    QVERIFY(fx_.settleOn("JoinLoyaltyPage"));
    fx_.clock().advance(1500);  // every block faded in
    save("join_loyalty", suffix);
    fx_.tap(fx_.find("actionButton"));  // the checks of the empty form fail
    fx_.tap(fx_.find("firstNameFieldBox"));
    for (const char* key : {"key_shift", "key_m", "key_shift", "key_a", "key_y"})
      fx_.tap(fx_.find<VirtualKeyboard>("VirtualKeyboard")->findChild<QWidget*>(key));
    save("join_loyalty_keyboard", suffix);
    fx_.tap(fx_.find("memberButton"));
    for (const char* key : {"numberKey_4", "numberKey_1", "numberKey_5", "numberKey_5"})
      fx_.tap(fx_.find<NumberKeyPad>("NumberKeyPad")->findChild<QWidget*>(key));
    save("join_loyalty_sign_in", suffix);
  }

  // The checkout screens and their dialogs, with a priced order in the cart. No payment server
  // listens here: the card sale fails at once, which shows the warning.
  void checkoutScreens_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("window");
    for (const QSize window : {QSize(1080, 1920), QSize(540, 960)}) {
      const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
      QTest::newRow(qPrintable("en " + size)) << "en_US" << window;
      QTest::newRow(qPrintable("zh " + size)) << "zh_CH" << window;
    }
  }
  void checkoutScreens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = QStringLiteral("%1x%2_%3")
                               .arg(window.width())
                               .arg(window.height())
                               .arg(locale == "en_US" ? "en" : "zh");
    fx_.makeShell(window);
    QVERIFY(fx_.startOnAttractScreen());
    TranslationService::instance().setLocale(locale);
    CartProvider& cart = CartProvider::instance();
    cart.setTaxes(std::vector<std::shared_ptr<LeftmanuDataTaxes>>{storeTax(1, 8.3, false)});
    cart.setPromotions({});
    cart.initOrder(3);
    cart.addItem(menuItemOf({.id = 101, .price = 24.0, .taxIds = {1}, .name = "Noodles"}));
    Navigator* nav = fx_.navigator();
    const auto settled = [&](const char* page) {
      return spinUntil([&] {
        nav->finishTransition();
        fx_.clock().advance(50);
        return nav->currentPage() && nav->currentPage()->objectName() == page;
      });
    };

    nav->push(RouteNames::paymentMethod);
    QVERIFY(settled("PaymentMethodPage"));
    save("payment_method", suffix);

    fx_.tap(fx_.find("creditCardTile"));
    QVERIFY(settled("TipInputPage"));
    fx_.tap(fx_.find("preset1"));
    save("tip_input", suffix);

    fx_.tap(fx_.find("confirmButton"));
    QVERIFY(settled("CreditCardProcessingPage"));
    save("cc_processing", suffix);
    DialogLayer* dialogs = fx_.shell()->dialogs();
    QVERIFY(spinUntil([&] {
      fx_.clock().advance(50);
      return dialogs->count() == 1;
    }));
    fx_.clock().advance(400);  // the drop-in is over
    save("cc_warning_dialog", suffix);
    dialogs->closeTop();
    QVERIFY(spinUntil([&] {
      fx_.clock().advance(50);
      return dialogs->count() == 0;
    }));

    nav->push(RouteNames::ccSignature);
    QVERIFY(settled("CreditCardSignaturePage"));
    auto* pad = fx_.find<SignaturePad>("signaturePad");
    const QPoint from = pad->mapTo(fx_.shell(), QPoint(pad->width() / 6, pad->height() * 2 / 3));
    QTest::mousePress(fx_.shell()->windowHandle(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 12; ++step)
      QTest::mouseMove(
          fx_.shell()->windowHandle(),
          from + QPoint(step * pad->width() / 18, (step % 2 ? -1 : 1) * pad->height() / 5));
    QTest::mouseRelease(fx_.shell()->windowHandle(), Qt::LeftButton, {},
                        from + QPoint(pad->width() * 2 / 3, 0));
    save("cc_signature", suffix);
    cart.order()->customerName.reset();
    fx_.tap(fx_.find("confirmPayButton"));
    QVERIFY(spinUntil([&] {
      fx_.clock().advance(50);
      return dialogs->count() == 1;
    }));
    fx_.clock().advance(400);
    save("cc_signature_name_dialog", suffix);
    dialogs->closeTop(false);
    QVERIFY(spinUntil([&] {
      fx_.clock().advance(50);
      return dialogs->count() == 0;
    }));

    // Payment at the cashier when the local server refuses the order.
    fx_.server().setRefuseOrders(true);
    nav->push(RouteNames::paymentMethod);
    QVERIFY(settled("PaymentMethodPage"));
    fx_.tap(fx_.find("cashTile"));
    QVERIFY(spinUntil([&] {
      fx_.clock().advance(50);
      return dialogs->count() == 1;
    }));
    fx_.clock().advance(400);
    save("pay_at_cashier_dialog", suffix);
    fx_.server().setRefuseOrders(false);
    dialogs->closeTop(false);
    cart.clearCart();
    fx_.dropShell();
  }

 private:
  static QString suffixOf(const QString& locale, QSize window) {
    return QStringLiteral("%1x%2_%3")
        .arg(window.width())
        .arg(window.height())
        .arg(locale == "en_US" ? "en" : "zh");
  }
  void saveWidget(QWidget* widget, const QString& name, const QString& suffix) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QStringList cut = cutControls(widget);
    QVERIFY2(cut.isEmpty(), qPrintable(name + ": " + cut.join("; ")));
    const QString path = QStringLiteral("%1/%2_%3.png").arg(dir_, name, suffix);
    QVERIFY2(widget->grab().toImage().save(path), qPrintable(path));
  }

  void save(const QString& name, const QString& suffix) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QStringList cut = cutControls(fx_.shell());
    QVERIFY2(cut.isEmpty(), qPrintable(name + ": " + cut.join("; ")));
    for (auto* footer : fx_.shell()->findChildren<PoweredByVELMIX*>()) {
      if (!footer->isVisible()) continue;
      QVERIFY2(footer->rect().contains(footer->iconRect()), qPrintable(name + ": footer mark cut"));
      QVERIFY(footer->height() >= DesignScale::px(PoweredByVELMIX::kIconUnits));
    }
    const QImage image = fx_.shell()->grab().toImage();
    QCOMPARE(image.size(), window_);
    const QString path = QStringLiteral("%1/%2_%3.png").arg(dir_, name, suffix);
    QVERIFY2(image.save(path), qPrintable(path));
  }

  ShellFixture fx_{62};
  QString dir_;
  QSize window_;
};

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
