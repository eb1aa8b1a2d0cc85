// The administration road on the offscreen platform, on the test clock: the passcode dialog
// opened from the attract screen, the permission notice, the System Settings dialog with its
// menu, slide and "Exit", and the payment, printer and terminal pages against the fake local
// server and loopback listeners found by the LAN scan (127.0.0.x only).

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "branch_list.h"
#include "components/branch.h"
#include "components/passcode_button.h"
#include "components/passcode_dialog.h"
#include "components/permission.h"
#include "components/setting_payment_page.h"
#include "components/setting_printer_page.h"
#include "components/setting_terminal_page.h"
#include "components/settings.h"
#include "log_capture.h"
#include "platform/network_interfaces.h"
#include "route/inactivity_watchdog.h"
#include "services/api_client.h"
#include "services/detached_task.h"
#include "services/host_scan.h"
#include "services/printer_choices.h"
#include "services/settings_keys.h"
#include "services/staff_passcode.h"
#include "shell_fixture.h"
#include "ui/centred_column.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/dialog_layer.h"
#include "ui/navigator.h"
#include "ui/toast_service.h"
#include "widgets/drop_down.h"
#include "widgets/list_view.h"
#include "widgets/toggle_switch.h"

namespace {

// This file's loopback addresses: the shell's local server, two scanned listeners, a second
// local server (each moved on to the next free address when another run holds its port there:
// the scans look for fixed ports) and an address where nothing of the suite listens.
constexpr int kShellHost = 120, kFirstListener = 130, kSecondListener = 140, kOtherServer = 150,
              kSilentHost = 250;

QString dotted(int host) { return testHost(host).toString(); }

std::string stored(std::string_view key) { return SpUtil::getString(key); }

// A TCP listener on 127.0.0.host, or the next address where the port is free, that accepts and
// closes.
class Listener {
 public:
  Listener(int host, quint16 port) {
    for (int n = 0; n < 8 && !ok_; ++n) ok_ = server_.listen(testHost(host + n), port);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) socket->deleteLater();
    });
  }
  bool ok() const { return ok_; }
  QString dotted() const { return server_.serverAddress().toString(); }

 private:
  QTcpServer server_;
  bool ok_ = false;
};

// What a staff dialog shows at one window size: its card in the window's pixels, and in the
// order of its widgets the pixel size of each text and the height of each button and list row.
struct StaffLook {
  QRect card;
  QList<int> sizes;
};

StaffLook lookOf(QWidget* card, QWidget* window) {
  StaffLook look{QRect(card->mapTo(window, QPoint()), card->size()), {}};
  for (QWidget* widget : card->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(card)) continue;
    auto* label = qobject_cast<QLabel*>(widget);
    if ((label && !label->text().isEmpty()) || qobject_cast<QComboBox*>(widget))
      look.sizes << widget->font().pixelSize();
    if (qobject_cast<QAbstractButton*>(widget)) look.sizes << widget->height();
    if (auto* list = qobject_cast<ListView*>(widget); list && list->model()->rowCount() > 0)
      look.sizes << list->rowRect(0).height();
  }
  return look;
}

// The overlay's box (toast or busy) that shows.
QWidget* overlayBox(const ToastService& toasts) {
  QWidget* overlay = toasts.overlayWidget();
  const auto boxes =
      overlay ? overlay->findChildren<QWidget*>(Qt::FindDirectChildrenOnly) : QList<QWidget*>();
  return boxes.isEmpty() ? nullptr : boxes.first();
}

QStringList entryValues(const DropDown* drop) {
  QStringList values;
  for (const DropDown::Entry& entry : drop->entries()) values << entry.value;
  return values;
}

}  // namespace

class AdminSettingsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(fx_.prepare(), QString());
    QCOMPARE(fx_.listenToo(), QString());  // the terminal page's scan finds it
    // The kiosk's first address is on the loopback network: the scan sweeps 127.0.0.x.
    fx_.options().interfaces = &interfaces_;
    fx_.options().exitProcess = [this](int code) { exitCodes_ << code; };
  }
  void init() {
    exitCodes_.clear();
    fx_.useFreshSettings();  // nothing stored but the set-up kiosk's ids
    fx_.useSetUpKiosk();
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
  }
  void cleanup() {
    fx_.resetStore();
    fx_.dropShell();
  }

  void settingsIconOpensThePasscodeDialog();
  void passcodeEntry();
  void wrongPasscodeShowsTheNotice_data();
  void wrongPasscodeShowsTheNotice();
  void rightPasscodeOpensTheSettings();
  void passcodeGuessing_data();
  void passcodeGuessing();
  void settingsMenuSlidesAndBuildsInPassing();
  void exitEndsWithCodeZero();
  void closingReloadsTheStoreSettings();
  void paymentPageWithNothingStored();
  void paymentPageTypeChangeScansAgain();
  void paymentPagePaxModel();
  void addressDropDownsSayWhatTheScanDid();
  void printerPageWritesTheFirstKioskPrinter();
  void printerPageWithoutLocalServerSendsNothing();
  void printerPageWithoutKioskPrinterSaysSo();
  void terminalPageFindsTheListeningServers();
  void terminalRegistrationAnswers_data();
  void terminalRegistrationAnswers();
  void registrationGoesToTheChosenServer();
  void testingModeIsWrittenAtOnce();
  void staffDialogsKeepTheirSizeOnALandscapeWindow_data();
  void staffDialogsKeepTheirSizeOnALandscapeWindow();
  void customerScreensKeepToTheColumn();

 private:
  // A fresh window of that size with the staff dialog (or overlay) open; its card.
  QWidget* openStaff(const QString& dialog, QSize window) {
    fx_.dropShell();
    const bool login = dialog.contains("log-in");
    if (login) fx_.useEmptyKiosk();
    fx_.makeShell(window);
    fx_.shell()->start();
    if (!fx_.settleOn(login ? "LoginPage" : "StartPage")) return nullptr;
    if (login) {
      fx_.root().toasts().showBusy(QStringLiteral("loading..."));
      return overlayBox(fx_.root().toasts());
    }
    if (dialog == "passcode") return openPasscode();
    if (dialog == "permission") {
      PasscodeDialog* passcode = openPasscode();
      if (!passcode) return nullptr;
      enter(passcode);
      return fx_.find("Permission");
    }
    if (dialog.startsWith("settings")) {
      const int page = dialog.endsWith("printer") ? 1 : dialog.endsWith("terminal") ? 2 : 0;
      if (!openPage<QWidget>(page)) return nullptr;
      if (!dialog.endsWith("toast")) return fx_.find("Settings");
      fx_.root().toasts().show(QString::fromLatin1(PrinterChoices::kNoKioskPrinterMessage));
      return overlayBox(fx_.root().toasts());
    }
    const int count = dialog.contains("twelve") ? 12 : dialog.contains("none") ? 0 : 3;
    runDetached(fx_.shell(), "branch choice",
                DialogHelper::show(fx_.navigator()->currentPage(), [this, count] {
                  return centredColumn(new Branch(fx_.root().services(), fx_.root().toasts(),
                                                  branchList(count), "company-1", "token"));
                }));
    fx_.clock().advance(500);
    return fx_.find("Branch");
  }

  // Taps the settings icon and waits for the passcode dialog's drop-in.
  PasscodeDialog* openPasscode() {
    fx_.tap(fx_.find("settingsIcon"));
    if (!spinUntil([&] { return fx_.find<PasscodeDialog>("PasscodeDialog") != nullptr; }))
      return nullptr;
    fx_.clock().advance(500);
    return fx_.find<PasscodeDialog>("PasscodeDialog");
  }
  void typeCode(PasscodeDialog* dialog, const QString& digits) {
    for (QChar d : digits) fx_.tap(dialog->key(QStringLiteral("key%1").arg(d)));
  }
  void enter(PasscodeDialog* dialog) {
    fx_.tap(dialog->key(QStringLiteral("keyEnter")));
    QCoreApplication::processEvents();
    fx_.clock().advance(500);
  }
  Settings* openSettings() {
    PasscodeDialog* dialog = openPasscode();
    if (!dialog) return nullptr;
    typeCode(dialog, QString::fromLatin1(StaffPasscode::kFirstValue.data(), 4));
    enter(dialog);
    return fx_.find<Settings>("Settings");
  }
  // Opens the settings on page index, its slide ended.
  template <class P>
  P* openPage(int index) {
    Settings* settings = openSettings();
    if (!settings) return nullptr;
    if (index != 0) {
      fx_.tap(settings->menuEntry(index));
      fx_.clock().advance(Settings::kSlideMs + 50);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return qobject_cast<P*>(settings->shownPage());
  }
  int dialogCount() const { return fx_.shell()->dialogs()->count(); }
  // Staff waiting at the passcode dialog: the clock moves on, with a touch on the entry box every
  // half minute so the inactivity watchdog stays away.
  void waitAtPasscode(PasscodeDialog* dialog, qint64 ms) {
    while (ms > 0) {
      const qint64 step = std::min<qint64>(ms, 30000);
      fx_.clock().advance(step);
      ms -= step;
      fx_.tap(dialog->findChild<QWidget*>("passcodeEntry"));
    }
  }
  // "OK" on the permission notice, back to the passcode dialog; the notice is gone after.
  void closeNotice() {
    QVERIFY(fx_.find("Permission"));
    fx_.tap(fx_.find("permissionOk"));
    fx_.clock().advance(500);
    QVERIFY(spinUntil([&] { return dialogCount() == 1; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  const NetworkInterfaces interfaces_{
      [] { return NetworkInterfaces::List{{testHost(kShellHost)}}; }};
  ShellFixture fx_{kShellHost};
  QList<int> exitCodes_;
};

void AdminSettingsTest::settingsIconOpensThePasscodeDialog() {
  PasscodeDialog* dialog = openPasscode();
  QVERIFY(dialog);
  QCOMPARE(dialog->entryLength(), 0);
  QCOMPARE(dialogCount(), 1);
  // The close key drops the dialog and its entry; the next opening starts empty.
  typeCode(dialog, "12");
  fx_.tap(dialog->findChild<QWidget*>("closeKey"));
  fx_.clock().advance(500);
  QVERIFY(spinUntil([&] { return dialogCount() == 0; }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  dialog = openPasscode();
  QVERIFY(dialog);
  QCOMPARE(dialog->entryLength(), 0);
}

void AdminSettingsTest::passcodeEntry() {
  LogCapture log;
  PasscodeDialog* dialog = openPasscode();
  QVERIFY(dialog);
  fx_.tap(dialog->key("keyBackspace"));  // on an empty entry: nothing
  QCOMPARE(dialog->entryLength(), 0);
  typeCode(dialog, "12345");
  QCOMPARE(dialog->entryLength(), 4);  // the fifth digit is ignored
  // The entry is shown obscured: dots, never a digit.
  QCOMPARE(dialog->shownEntry(), QString(4, QChar(0x25CF)));
  for (QLabel* label : dialog->findChildren<QLabel*>()) QVERIFY(!label->text().contains("1234"));
  fx_.tap(dialog->key("keyBackspace"));
  QCOMPARE(dialog->entryLength(), 3);
  enter(dialog);  // "123": the notice
  closeNotice();
  typeCode(dialog, "0");
  QCOMPARE(dialog->entryLength(), 4);
  enter(dialog);  // "1230": the notice again
  closeNotice();
  for (int i = 0; i < 4; ++i) fx_.tap(dialog->key("keyBackspace"));
  typeCode(dialog, QString::fromLatin1(StaffPasscode::kFirstValue.data(), 4));
  enter(dialog);
  QVERIFY(fx_.find<Settings>("Settings"));
  // Neither the entries checked nor the passcode reach a log line, here or on the local server.
  QVERIFY(fx_.requestsEnded());
  for (const QString& secret : {QStringLiteral("1230"), QStringLiteral("2580")}) {
    QVERIFY2(!log.mentions(secret), qPrintable(secret));
    for (const auto& line : fx_.server().logLines())
      QVERIFY2(!QString::fromStdString(line.message.dump()).contains(secret), qPrintable(secret));
  }
}

void AdminSettingsTest::wrongPasscodeShowsTheNotice_data() {
  QTest::addColumn<QString>("digits");
  QTest::newRow("empty entry") << "";
  QTest::newRow("first three digits of the passcode") << "258";
  QTest::newRow("another code") << "1111";
}

void AdminSettingsTest::wrongPasscodeShowsTheNotice() {
  QFETCH(QString, digits);
  PasscodeDialog* dialog = openPasscode();
  QVERIFY(dialog);
  typeCode(dialog, digits);
  enter(dialog);
  auto* notice = fx_.find<Permission>("Permission");
  QVERIFY(notice);
  QCOMPARE(notice->findChild<QLabel*>("permissionTitle")->text(),
           QString::fromUtf8("You don\u2019t have permission"));
  QCOMPARE(dialogCount(), 2);  // over the passcode dialog
  QVERIFY(!fx_.find("Settings"));
  fx_.tap(notice->findChild<QWidget*>("permissionOk"));
  fx_.clock().advance(500);
  QVERIFY(spinUntil([&] { return dialogCount() == 1; }));
  QCOMPARE(dialog->entryLength(), digits.size());  // the entry is kept
}

void AdminSettingsTest::rightPasscodeOpensTheSettings() {
  SpUtil::putString(SettingsKeys::staffPasscode, "4711");
  PasscodeDialog* dialog = openPasscode();
  QVERIFY(dialog);
  typeCode(dialog, "2580");  // the first value opens nothing once another is stored
  enter(dialog);
  QVERIFY(fx_.find("Permission"));
  fx_.tap(fx_.find("permissionOk"));
  fx_.clock().advance(500);
  QVERIFY(spinUntil([&] { return dialogCount() == 1; }));
  for (int i = 0; i < 4; ++i) fx_.tap(dialog->key("keyBackspace"));
  typeCode(dialog, "4711");
  enter(dialog);
  QVERIFY(spinUntil([&] { return fx_.find<Settings>("Settings") != nullptr; }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!fx_.find("PasscodeDialog"));
  QCOMPARE(dialogCount(), 1);
  auto* settings = fx_.find<Settings>("Settings");
  QCOMPARE(settings->selectedIndex(), 0);
  QVERIFY(qobject_cast<SettingPaymentPage*>(settings->shownPage()));
  QCOMPARE(settings->menuItems(), QStringList({"Payment", "Printers", "Terminal", "Exit"}));
}

// Wrong entries in a row slow the next check down, then lock it, on the kiosk clock and across a
// restart: the right passcode opens nothing until the wait is over. Each lock gets a staff log
// line without the digits; the entry keeps its value throughout.
void AdminSettingsTest::passcodeGuessing_data() {
  QTest::addColumn<int>("wrong");
  QTest::addColumn<int>("waitSeconds");  // before the right passcode opens the settings
  QTest::addColumn<QString>("then");     // "restart" or "clock back" after the last wrong entry
  QTest::addColumn<int>("lockLines");
  QTest::newRow("3 wrong: 5 s") << 3 << 5 << "" << 0;
  QTest::newRow("4 wrong: 10 s") << 4 << 10 << "" << 0;
  QTest::newRow("9 wrong: 1 min") << 9 << 60 << "" << 0;
  QTest::newRow("10 wrong: locked 5 min") << 10 << 300 << "" << 1;
  QTest::newRow("11 wrong: locked again") << 11 << 300 << "" << 2;
  QTest::newRow("10 wrong, restart: still locked") << 10 << 300 << "restart" << 1;
  QTest::newRow("10 wrong, clock set back a day: 5 min at most") << 10 << 300 << "clock back" << 1;
}

void AdminSettingsTest::passcodeGuessing() {
  QFETCH(int, wrong);
  QFETCH(int, waitSeconds);
  QFETCH(QString, then);
  QFETCH(int, lockLines);
  SpUtil::putString(SettingsKeys::staffPasscode, "4711");
  const std::size_t logsBefore = fx_.server().logLines().size();
  PasscodeDialog* dialog = openPasscode();
  QVERIFY(dialog);
  typeCode(dialog, "1111");
  QDateTime lastWrong;
  for (int i = 0; i < wrong; ++i) {
    waitAtPasscode(dialog, 301000);  // past any wait: each entry is checked
    lastWrong = fx_.clock().now();
    enter(dialog);
    QVERIFY2(fx_.find("Permission"), qPrintable(QString::number(i)));
    fx_.tap(fx_.find("permissionOk"));
    fx_.clock().advance(500);
    QVERIFY(spinUntil([&] { return dialogCount() == 1; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed notice
    QCOMPARE(dialog->entryLength(), 4);
  }
  const auto waitLine = [&] {
    auto* line = dialog ? dialog->findChild<QLabel*>("passcodeWait") : nullptr;
    return line ? line->text() : QStringLiteral("(none)");
  };
  QVERIFY2(!waitLine().isEmpty(), "the wait shows");
  QDateTime due = lastWrong.addSecs(waitSeconds);  // when the right passcode opens again
  if (then == "restart") {
    const QDateTime now = fx_.clock().now();
    fx_.dropShell();
    fx_.restartSettings();
    fx_.makeShell();
    fx_.clock().setNow(now);
    QVERIFY(fx_.startOnAttractScreen());
    dialog = openPasscode();
    QVERIFY(dialog);
    QVERIFY2(waitLine().contains("locked"), qPrintable(waitLine()));
  } else if (then == "clock back") {
    fx_.clock().setNow(fx_.clock().now().addDays(-1));
    due = fx_.clock().now().addSecs(waitSeconds);
  }
  // The right passcode at once, and just before the wait ends: nothing is checked, and the
  // entry keeps its value.
  const auto enterRight = [&] {
    for (int i = 0; i < 4; ++i) fx_.tap(dialog->key("keyBackspace"));
    typeCode(dialog, "4711");
    enter(dialog);
  };
  enterRight();
  QVERIFY(!fx_.find("Settings"));
  QVERIFY(!fx_.find("Permission"));
  QCOMPARE(dialog->entryLength(), 4);
  waitAtPasscode(dialog, fx_.clock().now().msecsTo(due) - 1000);
  enterRight();
  QVERIFY(!fx_.find("Settings"));
  QVERIFY2(!waitLine().isEmpty(), "the wait still shows");
  fx_.clock().advance(1000);
  QCOMPARE(waitLine(), QString());
  enterRight();
  QVERIFY(spinUntil([&] { return fx_.find<Settings>("Settings") != nullptr; }));

  fx_.settle();
  int locks = 0;
  const auto& lines = fx_.server().logLines();
  for (std::size_t i = logsBefore; i < lines.size(); ++i) {
    const std::string text = lines[i].message.dump();
    QVERIFY2(text.find("1111") == std::string::npos && text.find("4711") == std::string::npos,
             text.c_str());
    if (text.find("passcode entry locked") != std::string::npos) ++locks;
  }
  QCOMPARE(locks, lockLines);
}

void AdminSettingsTest::settingsMenuSlidesAndBuildsInPassing() {
  Settings* settings = openSettings();
  QVERIFY(settings);
  const int downloads = fx_.storeRequests();
  fx_.tap(settings->menuEntry(2));
  QCOMPARE(settings->selectedIndex(), 2);  // highlighted at once
  QVERIFY(settings->isSliding());
  // The printer page is built in passing, with its load.
  QVERIFY(qobject_cast<SettingPrinterPage*>(settings->builtPage(1)));
  fx_.clock().advance(Settings::kSlideMs / 2);
  QVERIFY(settings->isSliding());
  fx_.clock().advance(Settings::kSlideMs / 2 + 10);
  QVERIFY(!settings->isSliding());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(qobject_cast<SettingTerminalPage*>(settings->shownPage()));
  QCOMPARE(settings->shownPage()->geometry().topLeft(), QPoint(0, 0));
  QVERIFY(!settings->builtPage(0) && !settings->builtPage(1));
  QVERIFY(spinUntil([&] { return fx_.storeRequests() > downloads; }));
  // The selected entry again: the same steps, the page stays.
  fx_.tap(settings->menuEntry(2));
  fx_.clock().advance(Settings::kSlideMs + 10);
  QVERIFY(qobject_cast<SettingTerminalPage*>(settings->shownPage()));
  QVERIFY(exitCodes_.isEmpty());
}

void AdminSettingsTest::exitEndsWithCodeZero() {
  Settings* settings = openSettings();
  QVERIFY(settings);
  fx_.tap(settings->menuEntry(1));
  fx_.tap(settings->menuEntry(Settings::kExitIndex));
  QCOMPARE(exitCodes_, QList<int>({0}));
  QCOMPARE(settings->selectedIndex(), 1);  // the dialog is not closed first
}

void AdminSettingsTest::closingReloadsTheStoreSettings() {
  Settings* settings = openSettings();
  QVERIFY(settings);
  const int downloads = fx_.storeRequests();
  fx_.tap(settings->findChild<QWidget*>("closeKey"));
  fx_.clock().advance(500);
  QVERIFY(spinUntil([&] { return dialogCount() == 0; }));
  QVERIFY(spinUntil([&] { return fx_.storeRequests() == downloads + 1; }));
  QCOMPARE(fx_.navigator()->currentPage()->objectName(), QString("StartPage"));
}

void AdminSettingsTest::paymentPageWithNothingStored() {
  Listener dejavoo(kFirstListener, 8443);
  QVERIFY(dejavoo.ok());
  auto* page = openPage<SettingPaymentPage>(0);
  QVERIFY(page);
  auto* accept = page->findChild<ToggleSwitch*>("acceptCardSwitch");
  QVERIFY(!accept->isChecked());
  QVERIFY(!page->findChild<QWidget*>("terminalTypeRow")->isVisible());
  QCOMPARE(page->scanPort(), 8443);
  fx_.tap(accept);
  QVERIFY(SpUtil::getBool(SettingsKeys::acceptCreditCardPayment));
  QVERIFY(page->findChild<QWidget*>("terminalTypeRow")->isVisible());
  QVERIFY(!page->findChild<QWidget*>("terminalModelRow")->isVisible());
  QCOMPARE(page->findChild<DropDown*>("terminalTypeDropDown")->shownLabel(), QString());
  auto* hosts = page->findChild<DropDown*>("terminalIpDropDown");
  QVERIFY(spinUntil([&] { return entryValues(hosts).contains(dejavoo.dotted()); }));
  QVERIFY(!entryValues(hosts).contains(dotted(kSilentHost)));
  QCOMPARE(hosts->shownLabel(), QString());
  hosts->choose(int(entryValues(hosts).indexOf(dejavoo.dotted())));
  QCOMPARE(stored(SettingsKeys::terminalIp), dejavoo.dotted().toStdString());
  QCOMPARE(hosts->shownLabel(), dejavoo.dotted());
  // Off and on again: the same choices show; nothing was cleared.
  fx_.tap(accept);
  QVERIFY(!SpUtil::getBool(SettingsKeys::acceptCreditCardPayment));
  QCOMPARE(stored(SettingsKeys::terminalIp), dejavoo.dotted().toStdString());
}

void AdminSettingsTest::paymentPageTypeChangeScansAgain() {
  Listener pax(kFirstListener, 10009), dejavoo(kSecondListener, 8443);
  QVERIFY(pax.ok() && dejavoo.ok());
  SpUtil::putBool(SettingsKeys::acceptCreditCardPayment, true);
  SpUtil::putString(SettingsKeys::ccTerminalType, "pax");
  SpUtil::putString(SettingsKeys::terminalModel, "sp30");
  auto* page = openPage<SettingPaymentPage>(0);
  QVERIFY(page);
  QCOMPARE(page->scanPort(), 10009);
  auto* hosts = page->findChild<DropDown*>("terminalIpDropDown");
  QVERIFY(spinUntil([&] { return entryValues(hosts).contains(pax.dotted()); }));
  auto* types = page->findChild<DropDown*>("terminalTypeDropDown");
  types->choose(1);  // "Dejavoo"
  QCOMPARE(stored(SettingsKeys::ccTerminalType), std::string("dejavoo"));
  QCOMPARE(stored(SettingsKeys::terminalModel), std::string("sp30"));  // kept
  QVERIFY(!page->findChild<QWidget*>("terminalModelRow")->isVisible());
  QCOMPARE(page->scanPort(), 8443);
  QVERIFY(!entryValues(hosts).contains(pax.dotted()));
  QVERIFY(spinUntil([&] { return entryValues(hosts).contains(dejavoo.dotted()); }));
  QVERIFY(spinUntil([&] { return !page->scan()->running(); }, 10000));
  QVERIFY(!entryValues(hosts).contains(pax.dotted()));
}

void AdminSettingsTest::paymentPagePaxModel() {
  SpUtil::putBool(SettingsKeys::acceptCreditCardPayment, true);
  SpUtil::putString(SettingsKeys::ccTerminalType, "pax");
  auto* page = openPage<SettingPaymentPage>(0);
  QVERIFY(page);
  auto* models = page->findChild<DropDown*>("terminalModelDropDown");
  QVERIFY(page->findChild<QWidget*>("terminalModelRow")->isVisible());
  QCOMPARE(models->shownLabel(), QString("S300"));
  QCOMPARE(SpUtil::getString(SettingsKeys::terminalModel, "absent"), std::string("absent"));
  models->choose(0);
  QCOMPARE(stored(SettingsKeys::terminalModel), std::string("sp30"));
  QCOMPARE(models->shownLabel(), QString("SP30"));
}

void AdminSettingsTest::addressDropDownsSayWhatTheScanDid() {
  // The card terminal's stored address answers nowhere: it shows while the scan runs and after
  // it found nothing.
  SpUtil::putBool(SettingsKeys::acceptCreditCardPayment, true);
  SpUtil::putString(SettingsKeys::ccTerminalType, "dejavoo");
  SpUtil::putString(SettingsKeys::terminalIp, dotted(kSilentHost).toStdString());
  {
    KioskRoot& root = fx_.root();
    SettingPaymentPage page(root.translations(), root.kioskSettings(), root.interfaces(),
                            root.clock());
    auto* hosts = page.findChild<DropDown*>("terminalIpDropDown");
    QVERIFY(page.scan()->running());
    QCOMPARE(hosts->statusText(), QString("searching..."));
    QCOMPARE(hosts->shownLabel(), QString());
    QCOMPARE(hosts->boxText(), dotted(kSilentHost));
    QVERIFY(spinUntil([&] { return !page.scan()->running(); }, 10000));
    QVERIFY(hosts->entries().empty());
    QCOMPARE(hosts->statusText(), QString("nothing found"));
    QCOMPARE(hosts->boxText(), dotted(kSilentHost));
    // Nothing stored: the box says what the scan did.
    SpUtil::putString(SettingsKeys::terminalIp, "");
    SettingPaymentPage empty(root.translations(), root.kioskSettings(), root.interfaces(),
                             root.clock());
    auto* none = empty.findChild<DropDown*>("terminalIpDropDown");
    QCOMPARE(none->boxText(), QString("searching..."));
    QVERIFY(spinUntil([&] { return !empty.scan()->running(); }, 10000));
    QCOMPARE(none->boxText(), QString("nothing found"));
    none->choose(0);  // the status row cannot be picked
    QCOMPARE(stored(SettingsKeys::terminalIp), std::string());
  }
  // The local server's stored address shows before its host answered, then as the choice.
  SettingTerminalPage page(fx_.root().services(), fx_.root().toasts());
  DropDown* servers = page.serverDropDown();
  QVERIFY(page.scan()->running());
  QCOMPARE(servers->statusText(), QString("searching..."));
  QCOMPARE(servers->shownLabel(), QString());
  QCOMPARE(servers->boxText(), fx_.hostText());
  QVERIFY(spinUntil([&] { return !page.scan()->running(); }, 10000));
  QCOMPARE(servers->shownLabel(), fx_.hostText());
  QCOMPARE(servers->statusText(), QString());
  QVERIFY(entryValues(servers).contains(fx_.hostText()));
}

void AdminSettingsTest::printerPageWritesTheFirstKioskPrinter() {
  Json store = fx_.store();
  Json second = store["printers"][1];
  second["id"] = "printer-3";
  second["name"] = "Door";
  store["printers"].push_back(second);
  fx_.setStore(store);
  auto* page = openPage<SettingPrinterPage>(1);
  QVERIFY(page);
  QVERIFY(spinUntil([&] { return page->loaded(); }));
  // Written at once, without any choice.
  QCOMPARE(stored(SettingsKeys::printerId), std::string("printer-2"));
  QCOMPARE(stored(SettingsKeys::printerName), std::string("Front Counter"));
  DropDown* drop = page->dropDown();
  QCOMPARE(entryValues(drop), QStringList({"printer-2", "printer-3"}));  // kitchen not offered
  QCOMPARE(drop->shownLabel(), QString("Front Counter"));
  drop->choose(1);
  QCOMPARE(stored(SettingsKeys::printerId), std::string("printer-3"));
  QCOMPARE(stored(SettingsKeys::printerName), std::string("Door"));
  QVERIFY(page->findChild<QLabel*>("systemPrinterList")->text().startsWith("System printers"));
  QVERIFY(page->findChild<QLabel*>("usbPrinterList")->text().startsWith("USB printers"));
}

void AdminSettingsTest::printerPageWithoutKioskPrinterSaysSo() {
  auto* page = openPage<SettingPrinterPage>(1);
  QVERIFY(page);
  QVERIFY(spinUntil([&] { return page->loaded(); }));
  const QStringList offered = entryValues(page->dropDown());
  QCOMPARE(stored(SettingsKeys::printerId), std::string("printer-2"));
  fx_.tap(fx_.find<Settings>("Settings")->findChild<QWidget*>("closeKey"));
  fx_.clock().advance(500);
  QVERIFY(spinUntil([&] { return dialogCount() == 0; }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  fx_.root().toasts().dismiss();
  // The next download has printers, none of them the kiosk's.
  Json store = fx_.store();
  for (Json& printer : store["printers"]) printer["quillFernPrinter"] = false;
  fx_.setStore(store);
  SpUtil::putString(SettingsKeys::printerId, "kept");
  page = openPage<SettingPrinterPage>(1);
  QVERIFY(page);
  QVERIFY(spinUntil([&] { return page->loaded(); }));
  QVERIFY(fx_.root().toasts().isToastShowing());
  QCOMPARE(fx_.root().toasts().toastText(), QString("Quill fern printer not found"));
  QCOMPARE(stored(SettingsKeys::printerId), std::string("kept"));  // nothing written
  QCOMPARE(entryValues(page->dropDown()), offered);                // the entries as they were
}

void AdminSettingsTest::printerPageWithoutLocalServerSendsNothing() {
  fx_.useSetUpKiosk(false);
  const int downloads = fx_.storeRequests();
  auto* page = openPage<SettingPrinterPage>(1);
  QVERIFY(page);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QCOMPARE(fx_.storeRequests(), downloads);
  QVERIFY(!fx_.root().toasts().isToastShowing());
}

void AdminSettingsTest::terminalPageFindsTheListeningServers() {
  Listener other(kFirstListener, 5000);
  QVERIFY(other.ok());
  auto* page = openPage<SettingTerminalPage>(2);
  QVERIFY(page);
  DropDown* servers = page->serverDropDown();
  QVERIFY(spinUntil([&] {
    const QStringList found = entryValues(servers);
    return found.contains(fx_.hostText()) && found.contains(other.dotted());
  }));
  QVERIFY(!entryValues(servers).contains(dotted(kSilentHost)));
  // The stored address shows once its host has answered.
  QCOMPARE(servers->shownLabel(), fx_.hostText());
  QVERIFY(!page->findChild<ToggleSwitch*>("testingModeSwitch")->isChecked());
}

void AdminSettingsTest::terminalRegistrationAnswers_data() {
  QTest::addColumn<FakeReply>("reply");
  QTest::addColumn<QString>("toast");
  QTest::addColumn<QString>("name");
  QTest::newRow("200: the name stored") << FakeReply::text("KIOSK-7") << "Set terminal successful"
                                        << "KIOSK-7";
  QTest::newRow("201: its reason phrase") << FakeReply::text("KIOSK-8", 201) << "Created"
                                          << "";
  QTest::newRow("404: silent") << FakeReply::text("KIOSK-9", 404) << ""
                               << "";
}

void AdminSettingsTest::terminalRegistrationAnswers() {
  QFETCH(FakeReply, reply);
  QFETCH(QString, toast);
  QFETCH(QString, name);
  // A device id that a pasted query would break apart.
  SpUtil::putString(SettingsKeys::deviceId, "kiosk 1&x=2#/?");
  fx_.server().server().answer("GET", QStringLiteral("/api/Data/terminal"), reply);
  auto* page = openPage<SettingTerminalPage>(2);
  QVERIFY(page);
  fx_.tap(page->findChild<QWidget*>("setTerminalButton"));
  QVERIFY(fx_.root().toasts().isBusyShowing());
  QVERIFY(spinUntil([&] { return !fx_.root().toasts().isBusyShowing(); }));
  QCOMPARE(fx_.root().toasts().isToastShowing() ? fx_.root().toasts().toastText() : QString(),
           toast);
  QCOMPARE(QString::fromStdString(stored(SettingsKeys::terminalName)), name);
  const auto& requests = fx_.server().requests();
  const auto it = std::find_if(requests.begin(), requests.end(), [](const RecordedRequest& r) {
    return r.path == QLatin1String("/api/Data/terminal");
  });
  QVERIFY(it != requests.end());
  QCOMPARE(it->query.allQueryItemValues("computer_name", QUrl::FullyDecoded),
           QStringList({"kiosk 1&x=2#/?"}));
  QVERIFY(!it->query.hasQueryItem("x"));
}

void AdminSettingsTest::registrationGoesToTheChosenServer() {
  FakeLocalServer other(fx_.clock(), testHost(kOtherServer), 5000);
  QVERIFY(listenOnFreeHost(other.server(), 8));  // the scan finds it on a socket
  fx_.attach(other.server());                    // the registration reaches it in-process
  const QString otherHost = other.server().address().toString();
  other.setTerminalName(QStringLiteral("Second Kiosk"));
  auto* page = openPage<SettingTerminalPage>(2);
  QVERIFY(page);
  DropDown* servers = page->serverDropDown();
  QVERIFY(spinUntil([&] { return entryValues(servers).contains(otherHost); }));
  servers->choose(int(entryValues(servers).indexOf(otherHost)));
  QCOMPARE(stored(SettingsKeys::localServerIP), otherHost.toStdString());
  QCOMPARE(servers->shownLabel(), otherHost);
  fx_.tap(page->findChild<QWidget*>("setTerminalButton"));
  QVERIFY(spinUntil([&] { return !fx_.root().toasts().isBusyShowing(); }));
  QCOMPARE(stored(SettingsKeys::terminalName), std::string("Second Kiosk"));
  QCOMPARE(fx_.root().toasts().toastText(), QString("Set terminal successful"));
}

void AdminSettingsTest::testingModeIsWrittenAtOnce() {
  auto* page = openPage<SettingTerminalPage>(2);
  QVERIFY(page);
  auto* testing = page->findChild<ToggleSwitch*>("testingModeSwitch");
  fx_.tap(testing);
  QVERIFY(testing->isChecked());
  QVERIFY(SpUtil::getBool(SettingsKeys::creditCardTestingMode));
  fx_.tap(testing);
  QVERIFY(!SpUtil::getBool(SettingsKeys::creditCardTestingMode));
}

void AdminSettingsTest::staffDialogsKeepTheirSizeOnALandscapeWindow_data() {
  QTest::addColumn<QString>("dialog");
  for (const char* dialog : {"passcode", "permission", "settings payment", "settings printer",
                             "settings terminal", "settings printer toast", "branch choice",
                             "branch choice twelve", "branch choice none", "busy over the log-in"})
    QTest::newRow(dialog) << QString::fromLatin1(dialog);
}

// On a landscape window the staff dialogs are at least as large as on the portrait window of the
// design's size (1080 x 1920), and on every window they lie inside it.
void AdminSettingsTest::staffDialogsKeepTheirSizeOnALandscapeWindow() {
  QFETCH(QString, dialog);
  QList<StaffLook> looks;
  for (const QSize window : {QSize(1080, 1920), QSize(1920, 1080), QSize(540, 960)}) {
    QWidget* card = openStaff(dialog, window);
    QVERIFY2(card, qPrintable(dialog));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const StaffLook look = lookOf(card, fx_.shell());
    QVERIFY2(fx_.shell()->rect().contains(look.card),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(look.card.x())
                            .arg(look.card.y())
                            .arg(look.card.width())
                            .arg(look.card.height())
                            .arg(window.width())
                            .arg(window.height())));
    looks << look;
  }
  const StaffLook &portrait = looks[0], &landscape = looks[1];
  QVERIFY(!portrait.sizes.isEmpty());
  QCOMPARE(landscape.sizes.size(), portrait.sizes.size());
  QVERIFY(landscape.card.width() >= portrait.card.width());
  QVERIFY(landscape.card.height() >= portrait.card.height());
  for (int i = 0; i < portrait.sizes.size(); ++i)
    QVERIFY2(landscape.sizes[i] >= portrait.sizes[i],
             qPrintable(QStringLiteral("size %1: %2 px, %3 px on the portrait window")
                            .arg(i)
                            .arg(landscape.sizes[i])
                            .arg(portrait.sizes[i])));
}

// On a landscape window the screens, the customers' dialogs and their toasts keep to the portrait
// column at its scale, while a staff dialog's barrier covers the whole window; a tap beside the
// column closes nothing.
void AdminSettingsTest::customerScreensKeepToTheColumn() {
  fx_.dropShell();
  fx_.makeShell(QSize(1920, 1080));
  QVERIFY(fx_.startOnAttractScreen());
  const QRect column(656, 0, 608, 1080);
  QCOMPARE(fx_.navigator()->geometry(), column);
  fx_.root().toasts().show(QStringLiteral("Please choose at least 1 for Main."));
  QVERIFY(column.contains(overlayBox(fx_.root().toasts())->geometry()));
  QCOMPARE(overlayBox(fx_.root().toasts())->findChild<QLabel*>()->font().pixelSize(),
           DesignScale::font(30).pixelSize());
  fx_.root().toasts().dismiss();

  PasscodeDialog* passcode = openPasscode();
  QVERIFY(passcode);
  QCOMPARE(fx_.shell()->dialogs()->topContent()->parentWidget()->geometry(), fx_.shell()->rect());
  fx_.tap(fx_.shell()->dialogs(), QPoint(5, 5));
  fx_.clock().advance(500);
  QCOMPARE(dialogCount(), 1);
  fx_.tap(passcode->findChild<QWidget*>("closeKey"));
  fx_.clock().advance(500);
  QVERIFY(spinUntil([&] { return dialogCount() == 0; }));

  // The watchdog's question over a customer screen lies in the column; a tap beside it leaves it.
  fx_.tap(fx_.find("tapArea"));
  QVERIFY(fx_.settleOn("HomePage"));
  fx_.clock().advance(InactivityWatchdog::kIdleMs + 200);
  QVERIFY(fx_.shell()->watchdog()->isAsking());
  QCOMPARE(fx_.shell()->dialogs()->topContent()->parentWidget()->geometry(), column);
  fx_.tap(fx_.shell()->dialogs(), QPoint(5, 5));
  QVERIFY(fx_.shell()->watchdog()->isAsking());
}

QTEST_MAIN(AdminSettingsTest)
#include "admin_settings_test.moc"
