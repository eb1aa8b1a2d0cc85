// Renders every screen of the shell at the 1080 x 1920 design size, at 1920 x 1080 (letterboxed)
// and at 540 x 960, in English and Chinese, to PNG files in <build>/screenshots, so layouts can
// be checked by eye (the sanitized tree draws them and writes none); and checks at each size that
// no named control is cut by its parent and that the maker's footer shows its mark whole.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <initializer_list>

#include "branch_list.h"
#include "checkout_shell_fixture.h"
#include "components/branch.h"
#include "components/notes_dialog.h"
#include "components/passcode_dialog.h"
#include "components/setting_payment_page.h"
#include "components/settings.h"
#include "fakes/fake_payment_server.h"
#include "foundation/clock.h"
#include "model/left_menu_store.h"
#include "model/order_entity.h"
#include "order_test_store.h"
#include "ordering_store.h"
#include "pages/home.h"
#include "pages/menu_page.h"
#include "pages/option_page.h"
#include "pages/qrcode_payment_page.h"
#include "pages/view_order_page.h"
#include "platform/network_interfaces.h"
#include "png_file.h"
#include "route/inactivity_watchdog.h"
#include "services/api_client.h"
#include "services/detached_task.h"
#include "services/host_scan.h"
#include "services/printer_choices.h"
#include "services/settings_provider.h"
#include "services/staff_passcode.h"
#include "shell_fixture.h"
#include "ui/centred_column.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/dialog_layer.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "ui/toast_service.h"
#include "widgets/choice_tile.h"
#include "widgets/confirm_dialog.h"
#include "widgets/drop_down.h"
#include "widgets/footer_view.h"
#include "widgets/image_carousel.h"
#include "widgets/item_grid_view.h"
#include "widgets/label_button.h"
#include "widgets/new_order_button.h"
#include "widgets/number_key_pad.h"
#include "widgets/outline_button.h"
#include "widgets/page_slider.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/signature_pad.h"
#include "widgets/tap_area.h"
#include "widgets/tile_grid_view.h"
#include "widgets/top_total_view.h"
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
    // The sanitized tree writes no PNG: its pictures would be the normal tree's, and their
    // encoding runs in libraries the sanitizers do not see. Full-size store pictures only for PNGs.
    written_ = qEnvironmentVariableIsEmpty("KIOSK_SCREENSHOTS_UNWRITTEN");
    if (written_) fx_.useFullSizePictures();
    QCOMPARE(fx_.prepare(), QString());
    QCOMPARE(fx_.listenToo(), QString());  // the terminal page's scan finds it
    fx_.useSetUpKiosk();
    dir_ = QCoreApplication::applicationDirPath() + "/../screenshots";
    if (written_) QVERIFY(QDir().mkpath(dir_));
  }
  void cleanup() {
    fx_.resetStore();
    fx_.dropShell();
  }

  void screens_data() { addRows({QSize(1080, 1920), QSize(1920, 1080), QSize(540, 960)}); }
  void screens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = suffixOf(locale, window);

    // The start-up check's spinner.
    fx_.makeShell(window);
    fx_.root().translations().setLocale(locale);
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
    fx_.root().translations().setLocale(locale);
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

  // The administration dialogs and settings pages over the attract screen (English only, over
  // the screen in the language chosen), and the branch choice without any branch.
  void adminDialogs_data() { screens_data(); }
  void adminDialogs() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = suffixOf(locale, window);
    QVERIFY(staffAttractScreen(window, locale, "pax"));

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
    // Two more wrong entries: the wait before the next check shows under the pad.
    for (int again = 0; again < 2; ++again) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      fx_.tap(passcode->findChild<QWidget*>("keyEnter"));
      QVERIFY(spinUntil([&] { return fx_.find("Permission") != nullptr; }));
      fx_.clock().advance(500);
      fx_.tap(fx_.find("permissionOk"));
      fx_.clock().advance(500);
      QVERIFY(spinUntil([&] { return fx_.shell()->dialogs()->count() == 1; }));
    }
    QVERIFY(!passcode->waitText().isEmpty());
    save("passcode_wait", suffix);
    fx_.clock().advance(StaffPasscode::kFirstWaitMs);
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
    fx_.root().toasts().show(QString::fromLatin1(PrinterChoices::kNoKioskPrinterMessage));
    save("settings_toast", suffix);
    fx_.root().toasts().dismiss();
    fx_.tap(settings->menuEntry(2));
    fx_.clock().advance(Settings::kSlideMs + 50);
    QVERIFY(spinUntil([&] {
      auto* drop = fx_.find<DropDown>("localServerDropDown");
      return drop && !drop->shownLabel().isEmpty();
    }));
    save("settings_terminal", suffix);
    fx_.dropShell();
    fx_.options().interfaces = nullptr;

    // The branch choice of an account without branches: the way back to the log-in.
    fx_.useEmptyKiosk();
    fx_.makeShell(window);
    fx_.shell()->start();
    QVERIFY(fx_.settleOn("LoginPage"));
    fx_.clock().advance(3000);
    runDetached(
        fx_.shell(), "branch choice", DialogHelper::show(fx_.navigator()->currentPage(), [this] {
          return centredColumn(
              new Branch(fx_.root().services(), fx_.root().toasts(), {}, "company-1", "token"));
        }));
    fx_.clock().advance(1000);
    save("branch_empty", suffix);
    // With three branches, and with twelve (the list scrolls).
    for (const int count : {3, 12}) {
      fx_.shell()->dialogs()->closeTop();
      fx_.clock().advance(1000);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      runDetached(fx_.shell(), "branch choice",
                  DialogHelper::show(fx_.navigator()->currentPage(), [this, count] {
                    return centredColumn(new Branch(fx_.root().services(), fx_.root().toasts(),
                                                    branchList(count), "company-1", "token"));
                  }));
      fx_.clock().advance(1000);
      save(count == 3 ? "branch_choice" : "branch_choice_many", suffix);
    }
    fx_.shell()->dialogs()->closeTop();
    fx_.clock().advance(1000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The log-in's busy overlay and a toast over the log-in, drawn for staff.
    fx_.root().toasts().showBusy(QStringLiteral("loading..."));
    save("login_busy", suffix);
    fx_.root().toasts().show(QString::fromLatin1(Branch::kNetworkFailed), {ToastPosition::Top});
    save("login_toast", suffix);
    fx_.root().toasts().dismiss();
    fx_.useSetUpKiosk();
  }

  // The address drop-downs of the payment and terminal pages (English only, over the screen in
  // the language chosen): "searching..." while a scan runs, "nothing found" after an empty one,
  // the open list with its status row, and a stored address shown before its host answered.
  void addressDropDowns_data() { screens_data(); }
  void addressDropDowns() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = suffixOf(locale, window);
    QVERIFY(staffAttractScreen(window, locale, "dejavoo"));  // nothing answers on 8443
    SpUtil::putString("TerminalIp", "");
    DialogOptions options;
    options.barrierColor = PasscodeDialog::barrierColour();
    options.animation = DialogAnimation::None;
    options.area = DesignScale::Area::Window;
    Settings* settings = nullptr;
    runDetached(fx_.shell(), "system settings",
                DialogHelper::show(
                    fx_.navigator()->currentPage(),
                    [this, &settings] {
                      return centredColumn(
                          settings = new Settings(fx_.root().services(), fx_.root().toasts(), {}));
                    },
                    options));
    auto* hosts = fx_.find<DropDown>("terminalIpDropDown");
    QVERIFY(hosts);
    QCOMPARE(hosts->boxText(), QString("searching..."));
    save("settings_payment_searching", suffix);
    auto* page = qobject_cast<SettingPaymentPage*>(settings->builtPage(0));
    QVERIFY(spinUntil([&] { return !page->scan()->running(); }, 10000));
    QCOMPARE(hosts->boxText(), QString("nothing found"));
    save("settings_payment_nothing_found", suffix);
    hosts->showPopup();
    QWidget* list = hosts->view()->window();
    QVERIFY(spinUntil([&] { return list->isVisible(); }));
    saveWidget(list, "settings_payment_list", suffix);
    hosts->hidePopup();
    // The terminal page at once: the stored address while its host has not answered yet.
    settings->select(2);
    fx_.clock().advance(Settings::kSlideMs + 50);
    auto* servers = fx_.find<DropDown>("localServerDropDown");
    QVERIFY(servers);
    QCOMPARE(servers->boxText(), fx_.hostText());
    save("settings_terminal_stored", suffix);
    fx_.dropShell();
    fx_.options().interfaces = nullptr;
    SpUtil::putString("ccTerminalType", "pax");
  }

  // The option wizard, the combo screens and the order review with their dialogs.
  void orderingScreens_data() { addRows({QSize(1080, 1920), QSize(540, 960)}); }
  void orderingScreens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = suffixOf(locale, window);
    fx_.makeShell(window);
    QVERIFY(fx_.startOnAttractScreen());
    fx_.root().translations().setLocale(locale);
    handStoreToCart(fx_.root().services(), fx_.store());
    CartProvider& cart = fx_.root().cart();
    cart.initOrder(5);
    const auto openWizard = [&](std::int64_t id) {
      // Closed screens go first, so names find the controls in sight.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      cart.addItem(storeItem(fx_.root().services(), id));
      fx_.navigator()->push(RouteNames::option, RouteTable::pageArgument(new OptionPage(
                                                    fx_.root().services(), fx_.root().toasts(),
                                                    storeItem(fx_.root().services(), id), false)));
      return fx_.settleOn("OptionPage");
    };
    const auto waitImages = [&] {
      spinUntil([&] {
        for (auto* image : fx_.shell()->findChildren<NetworkImage*>())
          if (image->isVisible() && image->state() == NetworkImage::State::Loading) return false;
        return true;
      });
    };
    const auto settleDialog = [&] {
      for (int i = 0; i < 5; ++i) {
        fx_.clock().advance(100);
        QCoreApplication::processEvents();
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // A tap, then the time the wizard's slide and the badges' fade take.
    const auto tapAndSettle = [&](QWidget* widget) {
      fx_.tap(widget);
      fx_.clock().advance(PageSlider::kSlideMs);
    };

    // The wizard on the toppings of a burger, with a size and toppings chosen.
    QVERIFY(openWizard(101));
    tapAndSettle(fx_.find<ChoiceTile>("variantTile_12"));
    tapAndSettle(fx_.find<ChoiceTile>("modifierTile_2011"));
    tapAndSettle(fx_.find<ChoiceTile>("modifierTile_2012"));
    tapAndSettle(fx_.find<ChoiceTile>("modifierTile_2012"));
    waitImages();
    save("option_modifiers", suffix);
    tapAndSettle(fx_.find("nextButton"));
    tapAndSettle(fx_.find<ChoiceTile>("modifierTile_2021"));
    save("option_requests", suffix);
    fx_.tap(fx_.find("summaryRemove"));
    settleDialog();
    save("option_remove_dialog", suffix);
    fx_.tap(fx_.find<ConfirmDialog>("confirmDialog")->no());
    settleDialog();
    fx_.tap(fx_.find("nextButton"));
    QVERIFY(fx_.settleOn("StartPage"));

    // The combo page, then the combo item screen of the side.
    QVERIFY(openWizard(131));
    fx_.tap(fx_.find<ChoiceTile>("comboTile_sec-main_101"));
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    tapAndSettle(fx_.find<ChoiceTile>("modifierTile_2013"));
    save("combo_item_option", suffix);
    fx_.tap(fx_.find("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    fx_.tap(fx_.find("comboTile_sec-drink_121_stepper")->findChild<TapArea*>("plusButton"));
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    fx_.tap(fx_.find("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    tapAndSettle(fx_.find("comboTile_sec-drink_121_stepper")->findChild<TapArea*>("plusButton"));
    waitImages();
    save("option_combo", suffix);
    fx_.tap(fx_.find<ChoiceTile>("comboTile_sec-side_111"));
    QVERIFY(fx_.settleOn("ComboItemOptionPage"));
    fx_.tap(fx_.find<ChoiceTile>("modifierTile_2032"));
    fx_.tap(fx_.find("confirmButton"));
    QVERIFY(fx_.settleOn("OptionPage"));
    fx_.tap(fx_.find("nextButton"));
    QVERIFY(fx_.settleOn("StartPage"));

    // The order review with a note, then its dialogs.
    cart.addItem(storeItem(fx_.root().services(), 103));
    cart.addNote("No tomato, please");
    cart.addQty();
    fx_.navigator()->push(RouteNames::viewOrder);
    QVERIFY(fx_.settleOn("ViewOrderPage"));
    auto* review = qobject_cast<ViewOrderPage*>(fx_.navigator()->currentPage());
    spinUntil([&] { return fx_.network().openReplies() == 0; });  // the pictures
    settleDialog();
    save("view_order", suffix);
    review->tapControl(0, ViewOrderPage::Control::Notes);
    settleDialog();
    auto* notes = fx_.find<NotesDialog>("notesDialog");
    QVERIFY(notes);
    QTest::keyClicks(notes->field(), "Extra napkins");
    save("view_order_notes", suffix);
    fx_.tap(fx_.find("notesDialog")->findChild<TapArea*>("cancelButton"));
    settleDialog();
    review->tapControl(1, ViewOrderPage::Control::Delete);
    settleDialog();
    save("view_order_delete", suffix);
    fx_.tap(fx_.find<ConfirmDialog>("confirmDialog")->no());
    settleDialog();
    fx_.root().translations().setLocale(u"en_US");
  }

  // The on-screen keyboard (shift off and on) and the number pad on their panels, full width.
  void inputControls_data() { addRows({QSize(1080, 1920), QSize(540, 960)}); }
  void inputControls() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    fx_.root().translations().setLocale(locale);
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
      auto* keyboard = new VirtualKeyboard(fx_.clock(), {}, &panel);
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
    fx_.root().translations().setLocale(locale);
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

  // The checkout screens and their dialogs, with a priced order in the cart, against a fake
  // terminal that declines the first sale and answers the second one late.
  void checkoutScreens_data() { addRows({QSize(1080, 1920), QSize(540, 960)}); }
  void checkoutScreens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = suffixOf(locale, window);
    // Beside the local server.
    FakePaymentServer terminal(fx_.clock(), QHostAddress(fx_.hostText()), 5002);
    fx_.attach(terminal.server());
    terminal.setModes({FakePaymentServer::Mode::Decline, FakePaymentServer::Mode::Slow});
    terminal.setSlowDelayMs(2000);
    SpUtil::putString("ccTerminalType", "pax");
    SpUtil::putString("TerminalIp", "127.0.0.99");
    SpUtil::putString("terminalModel", "a920");
    SpUtil::putBool("CreditCardTestingMode", false);
    fx_.makeShell(window);
    QVERIFY(fx_.startOnAttractScreen());
    fx_.root().translations().setLocale(locale);
    // The tip presets come with the menu download, which is not on this road.
    auto tips = std::make_shared<LeftMenuDataTipsSetting>();
    tips->fromJson(fx_.store()["tipsSetting"]);
    fx_.root().settings().setTipsSetting(tips);
    CartProvider& cart = fx_.root().cart();
    cart.setTaxes(std::vector<std::shared_ptr<LeftmanuDataTaxes>>{storeTax(1, 8.3, false)});
    cart.setPromotions({});
    cart.initOrder(3);
    cart.addItem(menuItemOf({.id = 101, .price = 24.0, .taxIds = {1}, .name = "Noodles"}));
    Navigator* nav = fx_.navigator();
    DialogLayer* dialogs = fx_.shell()->dialogs();
    const auto settled = [&](const char* page) {
      const bool there = onTheClock([&] {
        nav->finishTransition();
        return nav->currentPage() && nav->currentPage()->objectName() == page;
      });
      nav->finishTransition();
      return there;
    };
    // A closed dialog's frame goes with its deferred delete, and the layer with its last frame.
    const auto dialogsOpen = [&](int count) {
      return onTheClock([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialogs->count() == count && (count > 0 || dialogs->isHidden());
      });
    };

    nav->push(RouteNames::paymentMethod);
    QVERIFY(settled("PaymentMethodPage"));
    save("payment_method", suffix);

    fx_.tap(fx_.find("creditCardTile"));
    QVERIFY(settled("TipInputPage"));
    fx_.tap(fx_.find("preset1"));
    save("tip_input", suffix);

    // The decline, then the second sale while the terminal takes its time.
    fx_.tap(fx_.find("confirmButton"));
    QVERIFY(settled("CreditCardProcessingPage"));
    QVERIFY(dialogsOpen(1));
    fx_.clock().advance(400);  // the drop-in is over
    save("cc_warning_dialog", suffix);
    fx_.tap(fx_.find("cardWarningOk"));
    QVERIFY(dialogsOpen(0));
    save("cc_processing_failed", suffix);
    fx_.tap(fx_.find("tryAgainButton"));
    fx_.clock().advance(400);
    save("cc_processing", suffix);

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
    QVERIFY(dialogsOpen(1));
    fx_.clock().advance(400);
    save("cc_signature_name_dialog", suffix);
    dialogs->closeTop(false);
    QVERIFY(dialogsOpen(0));

    // Payment at the cashier when the local server refuses the order.
    fx_.server().setRefuseOrders(true);
    nav->push(RouteNames::paymentMethod);
    QVERIFY(settled("PaymentMethodPage"));
    fx_.tap(fx_.find("cashTile"));
    QVERIFY(dialogsOpen(1));
    fx_.clock().advance(400);
    save("pay_at_cashier_dialog", suffix);
    fx_.server().setRefuseOrders(false);
    dialogs->closeTop(false);
    cart.clearCart();
    fx_.dropShell();
  }

  void menuScreens_data() { screens_data(); }
  void menuScreens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = suffixOf(locale, window);
    const auto openMenu = [&] { QVERIFY(openMenuIn(window, locale)); };

    // The spinner while the download runs, then the first category with its pictures.
    openMenu();
    auto* menu = qobject_cast<MenuPage*>(fx_.navigator()->currentPage());
    save("menu_loading", suffix);
    QVERIFY(spinUntil([&] { return !menu->isLoading(); }));
    ItemGridView* grid = menu->itemGrid();
    QVERIFY(spinUntil([&] { return grid->pictureLoads() >= grid->tileCount(); }));
    save("menu_page", suffix);

    // Two taps on a tile without options, then the combos.
    const QPoint veggie = DisplayItem::cardRect(grid->tileRect(2)).center();
    fx_.tap(grid->grid()->viewport(), veggie);
    fx_.tap(grid->grid()->viewport(), veggie);
    fx_.clock().advance(200);
    save("menu_page_cart", suffix);
    menu->_categoryOnChanged(3);
    QVERIFY(spinUntil([&] { return grid->pictureLoads() >= 4; }));
    save("menu_page_combos", suffix);

    // The cancel question.
    fx_.tap(menu->footer()->cancelButton());
    fx_.clock().advance(400);
    save("menu_cancel_dialog", suffix);
    fx_.shell()->findChild<DialogLayer*>()->closeKeyedDialog(false);
    fx_.clock().advance(400);

    // The frame views of the checkout screens: the total bar and the new-order button.
    auto* page = new Page(fx_.root().translations(), QStringLiteral("FrameViewsPage"));
    auto* column = new ScaledColumn(page);
    column->addGap(80);
    column->addFixed(new TopTotalView(fx_.root().translations(), 12.5, page),
                     TopTotalView::kWidthUnits, TopTotalView::kHeightUnits, Qt::AlignHCenter);
    column->addStretch();
    column->addWidget(new NewOrderButton(fx_.root().cart(), fx_.root().translations(), page));
    fx_.navigator()->pushPage(page);
    QVERIFY(fx_.settleOn("FrameViewsPage"));
    save("frame_views", suffix);
    fx_.tap(page->findChild<NewOrderButton*>()->button());
    fx_.clock().advance(400);
    save("new_order_dialog", suffix);
    fx_.dropShell();

    // A failed download: the empty menu.
    Json store = fx_.store();
    store["menuCategories"] = Json::array();
    fx_.setStore(store);
    openMenu();
    menu = qobject_cast<MenuPage*>(fx_.navigator()->currentPage());
    QVERIFY(spinUntil([&] { return !menu->isLoading(); }));
    save("menu_empty", suffix);
  }

  // The first category's tiles with names short and long, in words and in one long word: at most
  // two lines, broken at a space, the second ended with an ellipsis where the name goes on.
  void menuLongNames_data() { addRows({QSize(1080, 1920), QSize(540, 960)}); }
  void menuLongNames() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QStringList english{
        "Slow-roasted pulled pork shoulder with smoked cheddar, pickled red onions and chipotle",
        "Supercalifragilisticexpialidociousburgerwithextracheeseandbacon",
        "Grilled chicken sandwich",
        "Fish & chips",
        "Chicken-fried steak with country gravy and buttermilk biscuits",
        "A  double   spaced    name     with      many       spaces",
        "Bubble tea 珍珠奶茶 with tapioca pearls and brown sugar syrup",
        "ÉCLAIR AU CHOCOLAT ET À LA CRÈME PÂTISSIÈRE VANILLE DE MADAGASCAR",
        QString("Double beef patty with caramelised onions, sauteed mushrooms, Swiss cheese and "
                "truffle sauce ")
            .repeated(2)};
    const QStringList chinese{"慢烤手撕猪肩肉配烟熏切达奶酪腌红洋葱和墨西哥辣椒蛋黄酱特制汉堡",
                              "双层牛肉饼配焦糖洋葱",
                              "炭烤鸡胸肉 配烤布里欧面包 脆培根 牛油果片和大蒜蛋黄酱经典三明治",
                              "薯条",
                              "Bubble tea 珍珠奶茶 with tapioca pearls",
                              "香脆炸花椰菜配甜辣酱芝麻和葱花的素食小吃拼盘适合分享的招牌菜",
                              "冰茶",
                              "经典汉堡经典汉堡经典汉堡经典汉堡经典汉堡经典汉堡经典汉堡经典汉堡",
                              "素食汉堡"};
    Json store = fx_.store();
    Json& items = store["menuItems"];
    const Json plain = items[2];  // a burger without options or a picture: the logo shows
    for (int i = 0; i < int(english.size()); ++i) {
      Json item = plain;
      item["id"] = 801 + i;
      item["orderIndex"] = -100 + i;  // before the category's own items
      item["nameList"][0]["localName"] = english[i].toStdString();
      item["nameList"][1]["localName"] = chinese[i].toStdString();
      items.push_back(std::move(item));
    }
    fx_.setStore(store);
    QVERIFY(openMenuIn(window, locale));
    auto* menu = qobject_cast<MenuPage*>(fx_.navigator()->currentPage());
    QVERIFY(spinUntil([&] { return !menu->isLoading(); }));
    ItemGridView* grid = menu->itemGrid();
    QVERIFY(spinUntil([&] { return grid->pictureLoads() >= 1; }));  // the logo
    save("menu_long_names", suffixOf(locale, window));
  }

  // The QR payment screen: waiting for a scan, its countdown and help, the processing dialog with
  // and without "cancel", each refused result with "try again", and a payment that could not be
  // booked, which ends at the cashier.
  void qrScreens_data() { addRows({QSize(1080, 1920), QSize(540, 960)}); }
  void qrScreens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = suffixOf(locale, window);
    QRcodePaymentPage* page = openQrPayment(window, locale);
    QVERIFY(page);
    save("qr_waiting", suffix);
    fx_.clock().advance(QRcodePaymentPage::kIdleMs + 5 * QRcodePaymentPage::kTickMs);
    QVERIFY(page->showCountdown());
    save("qr_countdown", suffix);
    fx_.tap(fx_.find("qrHelpButton"));
    QVERIFY(dialogShown());
    save("qr_help", suffix);
    fx_.tap(fx_.find("qrHelpDialog"));
    QVERIFY(dialogsClosed());

    // Processing, then "cancel" once it is offered; the cancelled payment ends declined.
    fx_.qr().setMode(FakeQrProxy::Mode::PendingForever);
    fx_.scan(QStringLiteral("28476519036627"));
    QVERIFY(dialogShown());
    save("qr_processing", suffix);
    QVERIFY(fx_.drive([&] { return page->showCancel() && dialogButton(page, "qrCancelButton"); },
                      20000));
    save("qr_processing_cancel", suffix);
    fx_.tap(dialogButton(page, "qrCancelButton"));
    QVERIFY(fx_.drive([&] { return page->status() == QrcPaymentStatus::Failed; }, 20000));
    save("qr_declined", suffix);
    const auto refused = [&](FakeQrProxy::Mode mode, QrcPaymentStatus status, const char* name) {
      fx_.tap(dialogButton(page, "qrTryAgainButton"));
      QVERIFY(dialogsClosed());
      fx_.qr().setMode(mode);
      fx_.scan(QStringLiteral("28476519036627"));
      QVERIFY(dialogShown());
      QVERIFY(fx_.drive([&] { return page->status() == status; }, 20000));
      save(name, suffix);
    };
    refused(FakeQrProxy::Mode::InvalidCode, QrcPaymentStatus::InvalidBarcode, "qr_invalid_code");
    refused(FakeQrProxy::Mode::Cancelled, QrcPaymentStatus::Cancelled, "qr_cancelled");

    // Paid, but the invoice is refused: the pay-at-cashier dialog of the card road.
    fx_.tap(dialogButton(page, "qrTryAgainButton"));
    QVERIFY(dialogsClosed());
    fx_.qr().setMode(FakeQrProxy::Mode::Success);
    fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::ServerError);
    fx_.scan(QStringLiteral("28476519036627"));
    QVERIFY(fx_.drive([&] { return fx_.find("payAtCashierDialog") != nullptr; }));
    QVERIFY(dialogsClosed(1));
    QVERIFY(dialogShown());  // the processing dialog has faded out, this one dropped in
    save("qr_pay_at_cashier", suffix);
    fx_.tap(fx_.find("payAtCashierOk"));
    QVERIFY(fx_.settleOn("StartPage"));
    QVERIFY(dialogsClosed());
    fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::None);
    fx_.root().translations().setLocale(u"en_US");
    fx_.dropShell();
  }

  // After a paid QR payment: the success, the receipt choice, the phone entry with its pad and
  // the e-mail entry with the keyboard (each first showing a member's stored contact masked, then
  // what the customer typed, refused), and both completion screens.
  void receiptScreens_data() { addRows({QSize(1080, 1920), QSize(540, 960)}); }
  void receiptScreens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = suffixOf(locale, window);
    QRcodePaymentPage* page = openQrPayment(window, locale, [this] {
      // As a loyalty sign-in leaves the order.
      const auto& order = fx_.root().cart().order();
      order->customerName = "Alice Wong";
      order->customerPhone = "4155550123";
      order->customerEmail = "alice.wong@example.com";
    });
    QVERIFY(page);
    fx_.scan(QStringLiteral("28476519036627"));
    QVERIFY(fx_.drive([&] { return page->status() == QrcPaymentStatus::Success; }));
    QVERIFY(dialogShown());
    save("qr_success", suffix);
    QVERIFY(fx_.drive([&] { return fx_.route() == RouteNames::receipt; }, 4000));
    QVERIFY(fx_.settleOn("ReceiptSelectionPage"));
    QVERIFY(dialogsClosed());
    save("receipt_selection", suffix);

    // The phone entry: the stored number masked, then nine digits typed and refused.
    fx_.tap(fx_.find("textTile"));
    QVERIFY(fx_.settleOn("TextOrEmailPage"));
    save("text_entry_stored", suffix);
    auto* entry = fx_.navigator()->currentPage();
    for (const char* key :
         {"pad_6", "pad_5", "pad_0", "pad_5", "pad_5", "pad_5", "pad_0", "pad_1", "pad_9"})
      fx_.tap(entry->findChild<QWidget*>(key));
    fx_.tap(entry->findChild<QWidget*>("confirmButton"));
    save("text_entry_refused", suffix);
    fx_.tap(entry->findChild<QWidget*>("backButton"));
    QVERIFY(fx_.settleOn("ReceiptSelectionPage"));

    // The e-mail entry: the stored address masked, then a typed one with capitals, refused.
    fx_.tap(fx_.navigator()->currentPage()->findChild<QWidget*>("emailTile"));
    QVERIFY(fx_.settleOn("TextOrEmailPage"));
    save("email_entry_stored", suffix);
    entry = fx_.navigator()->currentPage();
    for (const char* key :
         {"key_shift", "key_b", "key_shift", "key_o", "key_@", "key_m", "key_a", "key_i", "key_l"})
      if (QWidget* button = entry->findChild<QWidget*>(key)) fx_.tap(button);
    fx_.tap(entry->findChild<QWidget*>("confirmButton"));
    save("email_entry_refused", suffix);
    fx_.tap(entry->findChild<QWidget*>("backButton"));
    QVERIFY(fx_.settleOn("ReceiptSelectionPage"));

    // Print: the card completion screen; then the cash one over it, which prints the slip.
    fx_.tap(fx_.navigator()->currentPage()->findChild<QWidget*>("printTile"));
    QVERIFY(fx_.settleOn("CreditCardPaymentCompletePage"));
    save("cc_payment_complete", suffix);
    runDetached(nullptr, "open the cash completion",
                fx_.navigator()->push(RouteNames::cashPaymentComplete));
    QVERIFY(fx_.settleOn("CashPaymentCompletePage"));
    save("cash_payment_complete", suffix);
    fx_.tap(fx_.navigator()->currentPage()->findChild<QWidget*>("doneButton"));
    QVERIFY(fx_.settleOn("StartPage"));
    fx_.dropShell();
  }

  // The longest toasts over the attract screen: at the centre, at the top, and a message from a
  // server long enough to take several lines; every line whole inside its box.
  void toasts_data() { screens_data(); }
  void toasts() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = suffixOf(locale, window);
    fx_.makeShell(window);
    QVERIFY(fx_.startOnAttractScreen());
    if (locale != "en_US") fx_.tap(fx_.find("chinese"));
    auto* carousel = fx_.find<ImageCarousel>("adCarousel");
    QVERIFY(spinUntil([&] { return carousel->slide(0)->state() == NetworkImage::State::Loaded; }));
    const struct {
      const char* name;
      QString text;
      ToastPosition position;
    } toasts[] = {
        {"toast_centre", fx_.root().translations().translate("option.mustSelect", {{"min", "1"}}),
         ToastPosition::Center},
        {"toast_top", fx_.root().translations().translate("JoinLoyalty.checkNetwork"),
         ToastPosition::Top},
        {"toast_long",
         locale == "en_US" ? QStringLiteral("The account is locked. ").repeated(6)
                           : QStringLiteral("账户已被锁定，请联系管理员。").repeated(4),
         ToastPosition::Top},
    };
    for (const auto& toast : toasts) {
      fx_.root().toasts().show(toast.text, {toast.position});
      auto* label = fx_.root().toasts().overlayWidget()->findChild<QLabel*>();
      QVERIFY(label);
      QVERIFY(label->parentWidget()->rect().contains(label->geometry()));
      QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
               qPrintable(QStringLiteral("%1: lines cut").arg(toast.name)));
      save(toast.name, suffix);
    }
    fx_.root().toasts().dismiss();
    fx_.dropShell();
  }

 private:
  // The attract screen of a set-up kiosk with card payment on, in the language asked for; the
  // LAN scan sweeps the loopback network, where it finds the fake local server.
  bool staffAttractScreen(QSize window, const QString& locale, const char* terminalType) {
    fx_.options().interfaces = &localServerNetwork_;
    SpUtil::putBool("acceptCreditCardPayment", true);
    fx_.useSetUpKiosk();
    SpUtil::putString("ccTerminalType", terminalType);
    fx_.makeShell(window);
    fx_.root().translations().setLocale(locale);
    if (!fx_.startOnAttractScreen()) return false;
    if (locale != "en_US") fx_.tap(fx_.find("chinese"));
    return true;
  }
  // A fresh window on the QR payment screen over a priced order filed on the local server, in
  // the language asked for; before() changes the order before the screen opens.
  QRcodePaymentPage* openQrPayment(QSize window, const QString& locale,
                                   const std::function<void()>& before = {}) {
    fx_.useCheckoutKiosk();
    fx_.makeCheckout(window);
    fx_.root().translations().setLocale(locale);
    if (before) before();
    if (!fx_.open(RouteNames::qrcodePay, "QRcodePaymentPage")) return nullptr;
    if (!spinUntil([&] { return fx_.orderPosts() == 1 && fx_.network().openReplies() == 0; }))
      return nullptr;
    return qobject_cast<QRcodePaymentPage*>(fx_.navigator()->currentPage());
  }
  // Moves the clock 50 ms at a time, each step once the requests in flight have their answers,
  // until done() holds; false after 120 s of clock time.
  bool onTheClock(const std::function<bool()>& done) {
    for (int step = 0; step < 2400; ++step) {
      if (done()) return true;
      fx_.settle(done);
      if (done()) return true;
      fx_.clock().advance(50);
    }
    return done();
  }
  // A dialog opened and its drop-in played.
  bool dialogShown() {
    const bool shown = onTheClock([&] { return fx_.openDialogs() > 0; });
    fx_.clock().advance(400);
    return shown;
  }
  // Until that many dialogs are open: a closed dialog's frame goes with its deferred delete.
  bool dialogsClosed(int left = 0) {
    return onTheClock([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return fx_.openDialogs() == left && (left > 0 || fx_.shell()->dialogs()->isHidden());
    });
  }
  // A button of the QR screen's processing dialog on view.
  static QWidget* dialogButton(QRcodePaymentPage* page, const char* name) {
    QrProcessingDialog* dialog = page->processingDialog();
    QWidget* button = dialog ? dialog->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    return button && button->isVisible() ? button : nullptr;
  }

  // A new shell in the window, in the language, opened on the menu screen with an order begun.
  bool openMenuIn(QSize window, const QString& locale) {
    fx_.makeShell(window);
    if (!fx_.startOnAttractScreen()) return false;
    fx_.root().translations().setLocale(locale);
    fx_.root().cart().initOrder(5);
    fx_.navigator()->push(RouteNames::menu);
    return fx_.settleOn("MenuPage");
  }

  // One row per window size and language.
  static void addRows(std::initializer_list<QSize> windows) {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("window");
    for (const QSize window : windows) {
      const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
      QTest::newRow(qPrintable("en " + size)) << "en_US" << window;
      QTest::newRow(qPrintable("zh " + size)) << "zh_CH" << window;
    }
  }
  void saveWidget(QWidget* widget, const QString& name, const QString& suffix) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QStringList cut = cutControls(widget);
    QVERIFY2(cut.isEmpty(), qPrintable(name + ": " + cut.join("; ")));
    write(widget->grab().toImage(), name, suffix);
  }

  static QString suffixOf(const QString& locale, QSize window) {
    return QStringLiteral("%1x%2_%3")
        .arg(window.width())
        .arg(window.height())
        .arg(locale == "en_US" ? "en" : "zh");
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
    write(image, name, suffix);
  }
  void write(const QImage& image, const QString& name, const QString& suffix) {
    if (!written_) return;
    const QString path = QStringLiteral("%1/%2_%3.png").arg(dir_, name, suffix);
    QVERIFY2(writeFastPng(image, path), qPrintable(path));
  }

  // The kiosk on the fake local server's network: the LAN scan sweeps the loopback network.
  const NetworkInterfaces localServerNetwork_{
      [this] { return NetworkInterfaces::List{{QHostAddress(fx_.hostText())}}; }};
  CheckoutShell fx_{62};
  QString dir_;
  bool written_ = true;
  QSize window_;
};

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
