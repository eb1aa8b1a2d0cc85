// Renders every screen of the shell at the 1080 x 1920 design size, at 1920 x 1080 (letterboxed)
// and at 540 x 960, in English and Chinese, to PNG files in <build>/screenshots, so layouts can
// be checked by eye; and checks at each size that no named control is cut by its parent and that
// the maker's footer shows its mark whole.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QImage>
#include <QVBoxLayout>

#include "checkout_shell_fixture.h"
#include "components/branch.h"
#include "components/passcode_dialog.h"
#include "components/settings.h"
#include "pages/home.h"
#include "pages/qrcode_payment_page.h"
#include "route/inactivity_watchdog.h"
#include "services/checkout_service.h"
#include "services/detached_task.h"
#include "services/host_scan.h"
#include "shell_fixture.h"
#include "ui/centred_column.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "widgets/drop_down.h"
#include "widgets/image_carousel.h"
#include "widgets/number_key_pad.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/tap_area.h"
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
    const QString suffix = suffixOf(locale, window);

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

  // The checkout screens after the order: QR payment with its dialogs, receipt choice, receipt
  // by text or e-mail, both completion screens.
  // At the sizes and in the languages of the input controls.
  void checkoutScreens_data() { inputControls_data(); }
  void checkoutScreens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    if (!checkoutReady_) {
      QString why;
      QVERIFY2(checkout_.prepare(&why), qPrintable(why));
      checkoutReady_ = true;
    }
    checkout_.useCheckoutKiosk();
    const QString suffix = QStringLiteral("%1x%2_%3")
                               .arg(window.width())
                               .arg(window.height())
                               .arg(locale == "en_US" ? "en" : "zh");
    CheckoutShell& fx = checkout_;
    auto shot = [&](const QString& name) { saveOf(fx.shell(), name, suffix); };
    auto qrPage = [&] { return qobject_cast<QRcodePaymentPage*>(fx.navigator()->currentPage()); };
    auto dialogShown = [&] {
      QVERIFY(spinUntil([&] { return fx.openDialogs() == 1; }));
      fx.clock().advance(400);  // the dialog's opening animation
    };
    // A button of the processing dialog on view (a closed one may still be fading out).
    auto dialogButton = [&](const char* name) {
      QWidget* dialog = qrPage() ? qrPage()->processingDialog() : nullptr;
      QWidget* button = dialog ? dialog->findChild<QWidget*>(QLatin1String(name)) : nullptr;
      return button && button->isVisible() ? button : nullptr;
    };
    auto tryAgain = [&] {
      fx.tap(dialogButton("qrTryAgainButton"));
      QVERIFY(spinUntil([&] { return fx.openDialogs() == 0; }));
    };

    fx.makeCheckout(window);
    TranslationService::instance().setLocale(locale);
    QVERIFY(fx.open(RouteNames::qrcodePay, "QRcodePaymentPage"));
    QVERIFY(fx.drive([&] { return fx.orderPosts() == 1; }, 0));
    shot("qr_payment");
    fx.clock().advance(QRcodePaymentPage::kIdleMs + 5000);
    shot("qr_payment_countdown");
    fx.tap(fx.find("qrHelpButton"));
    dialogShown();
    shot("qr_help");
    fx.tap(fx.find("qrHelpDialog"));
    QVERIFY(spinUntil([&] { return fx.openDialogs() == 0; }));
    fx.clock().advance(400);

    fx.qr().setMode(FakeQrProxy::Mode::Declined);
    fx.scan(QStringLiteral("1234"));
    shot("qr_processing");
    QVERIFY(fx.drive([&] { return qrPage()->status() != QrcPaymentStatus::Pending; }));
    dialogShown();
    shot("qr_declined");
    tryAgain();
    for (const auto& [mode, name] : {std::pair{FakeQrProxy::Mode::InvalidCode, "qr_invalid"},
                                     std::pair{FakeQrProxy::Mode::Cancelled, "qr_cancelled"}}) {
      fx.qr().setMode(mode);
      fx.scan(QStringLiteral("1234"));
      QVERIFY(fx.drive([&] { return qrPage()->status() != QrcPaymentStatus::Pending; }));
      dialogShown();
      shot(name);
      tryAgain();
    }
    fx.qr().setMode(FakeQrProxy::Mode::Success);
    fx.scan(QStringLiteral("1234"));
    QVERIFY(fx.drive([&] { return qrPage()->status() == QrcPaymentStatus::Success; }));
    dialogShown();
    shot("qr_success");
    QVERIFY(fx.drive([&] { return fx.route() == RouteNames::receipt; }, 3500));
    QVERIFY(fx.settleOn("ReceiptSelectionPage"));
    QVERIFY(spinUntil([&] { return fx.openDialogs() == 0; }));
    fx.clock().advance(400);  // the dialog's closing fade
    QCoreApplication::processEvents();
    shot("receipt_choice");

    // The member's stored phone, masked, and a refused entry.
    CartProvider::instance().order()->customerPhone = "4155550123";
    fx.tap(fx.find("textTile"));
    QVERIFY(fx.settleOn("TextOrEmailPage"));
    shot("receipt_text_stored");
    for (const char* key : {"pad_4", "pad_1", "pad_5", "pad_5"}) fx.tap(fx.find(key));
    fx.tap(fx.find("confirmButton"));
    shot("receipt_text_refused");
    fx.tap(fx.navigator()->currentPage()->findChild<QWidget*>("backButton"));
    QVERIFY(fx.settleOn("ReceiptSelectionPage"));
    fx.tap(fx.find("emailTile"));
    QVERIFY(fx.settleOn("TextOrEmailPage"));
    for (const char* key : {"key_a", "key_n", "key_n", "key_@", "key_e", "key_x", "key_.com"})
      fx.tap(fx.find(key));
    shot("receipt_email");
    fx.tap(fx.find("confirmButton"));
    QVERIFY(fx.settleOn("CreditCardPaymentCompletePage"));
    shot("cc_complete");
    fx.dropShell();

    // Booked payment that the server did not take: to the cashier.
    fx.makeCheckout(window);
    TranslationService::instance().setLocale(locale);
    fx.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::ServerError);
    QVERIFY(fx.open(RouteNames::qrcodePay, "QRcodePaymentPage"));
    fx.scan(QStringLiteral("1234"));
    QVERIFY(fx.drive([&] { return dialogButton("qrOkButton") != nullptr; }));
    dialogShown();
    shot("qr_not_booked");
    fx.dropShell();

    fx.makeCheckout(window);
    TranslationService::instance().setLocale(locale);
    QVERIFY(runTask(CheckoutService::instance().doCashPayment()));
    QVERIFY(fx.open(RouteNames::cashPaymentComplete, "CashPaymentCompletePage"));
    shot("cash_complete");
    fx.dropShell();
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
  // The administration dialogs and settings pages over the attract screen (English only, over
  // the screen in the language chosen), and the branch choice without any branch.
  void adminDialogs_data() { screens_data(); }
  void adminDialogs() {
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
    // The scan on the loopback network finds the fake local server.
    HostScan::setInterfaceList(
        [this] { return QList<QList<QHostAddress>>{{QHostAddress(fx_.hostText())}}; });
    SpUtil::putBool("acceptCreditCardPayment", true);
    SpUtil::putString("ccTerminalType", "pax");
    fx_.makeShell(window);
    TranslationService::instance().setLocale(locale);
    QVERIFY(fx_.startOnAttractScreen());
    if (locale != "en_US") fx_.tap(fx_.find("chinese"));

    fx_.tap(fx_.find("settingsIcon"));
    QVERIFY(spinUntil([&] { return fx_.find("PasscodeDialog") != nullptr; }));
    fx_.clock().advance(500);
    auto* passcode = fx_.find<PasscodeDialog>("PasscodeDialog");
    for (const char* key : {"key1", "key2", "key3"}) fx_.tap(passcode->findChild<QWidget*>(key));
    save("passcode_dialog", suffix);
    fx_.tap(passcode->findChild<QWidget*>("keyEnter"));
    QVERIFY(spinUntil([&] { return fx_.find("Permission") != nullptr; }));
    fx_.clock().advance(500);
    save("permission_notice", suffix);
    fx_.tap(fx_.find("permissionOk"));
    fx_.clock().advance(500);
    fx_.tap(passcode->findChild<QWidget*>("keyBackspace"));
    fx_.tap(passcode->findChild<QWidget*>("keyBackspace"));
    fx_.tap(passcode->findChild<QWidget*>("keyBackspace"));
    for (const char* key : {"key2", "key5", "key8", "key0", "keyEnter"})
      fx_.tap(passcode->findChild<QWidget*>(key));
    QVERIFY(spinUntil([&] { return fx_.find("Settings") != nullptr; }));
    fx_.clock().advance(500);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* settings = fx_.find<Settings>("Settings");
    save("settings_payment", suffix);
    fx_.tap(settings->menuEntry(1));
    fx_.clock().advance(Settings::kSlideMs + 50);
    QVERIFY(spinUntil([&] {
      auto* drop = fx_.find<DropDown>("receiptPrinterDropDown");
      return drop && !drop->shownLabel().isEmpty();
    }));
    save("settings_printer", suffix);
    fx_.tap(settings->menuEntry(2));
    fx_.clock().advance(Settings::kSlideMs + 50);
    QVERIFY(spinUntil([&] {
      auto* drop = fx_.find<DropDown>("localServerDropDown");
      return drop && !drop->shownLabel().isEmpty();
    }));
    save("settings_terminal", suffix);
    fx_.dropShell();
    HostScan::setInterfaceList({});

    // The branch choice of an account without branches: the way back to the log-in.
    fx_.useEmptyKiosk();
    fx_.makeShell(window);
    fx_.shell()->start();
    QVERIFY(fx_.settleOn("LoginPage"));
    fx_.clock().advance(3000);
    runDetached(fx_.shell(), "branch choice",
                DialogHelper::show(fx_.navigator()->currentPage(),
                                   centredColumn(new Branch({}, "company-1", "token"))));
    fx_.clock().advance(1000);
    save("branch_empty", suffix);
    fx_.useSetUpKiosk();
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

  void save(const QString& name, const QString& suffix) { saveOf(fx_.shell(), name, suffix); }
  void saveOf(AppShell* shell, const QString& name, const QString& suffix) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QStringList cut = cutControls(shell);
    QVERIFY2(cut.isEmpty(), qPrintable(name + ": " + cut.join("; ")));
    for (auto* footer : shell->findChildren<PoweredByVELMIX*>()) {
      if (!footer->isVisible()) continue;
      QVERIFY2(footer->rect().contains(footer->iconRect()), qPrintable(name + ": footer mark cut"));
      QVERIFY(footer->height() >= DesignScale::px(PoweredByVELMIX::kIconUnits));
    }
    const QImage image = shell->grab().toImage();
    QCOMPARE(image.size(), window_);
    const QString path = QStringLiteral("%1/%2_%3.png").arg(dir_, name, suffix);
    QVERIFY2(image.save(path), qPrintable(path));
  }

  ShellFixture fx_{62};
  CheckoutShell checkout_{172};
  bool checkoutReady_ = false;
  QString dir_;
  QSize window_;
};

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
