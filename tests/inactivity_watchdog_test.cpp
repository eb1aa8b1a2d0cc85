// The inactivity watchdog in the running kiosk window, on the test clock: 60 s without a touch,
// the 10 s question, and the reset to the start in English.

#include "route/inactivity_watchdog.h"

#include <QLabel>
#include <QSignalSpy>
#include <stdexcept>

#include "log_capture.h"
#include "pages/start_page.h"
#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "ui/route_names.h"

namespace {
constexpr int kIdle = InactivityWatchdog::kIdleMs;
constexpr int kAsk = InactivityWatchdog::kDialogMs;

QCoro::Task<bool> answer(bool value) { co_return value; }
QCoro::Task<bool> fail() {
  throw std::runtime_error("local server unreachable");
  co_return false;
}
QCoro::Task<bool> slowBooking(Clock& clock, int* calls) {
  ++*calls;
  co_await clock.sleep(5000);
  co_return true;
}
}  // namespace

class InactivityWatchdogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QCOMPARE(fx_.prepareSetUpKiosk(), QString()); }
  void cleanup() { fx_.dropShell(); }

  // An order on the eat-in or take-out screen, in Chinese, left alone.
  void idleOrderIsDropped() {
    startOrderOnChoiceScreen();
    DialogLayer* dialogs = fx_.shell()->dialogs();
    InactivityWatchdog* watchdog = fx_.shell()->watchdog();
    fx_.root().cart().setSelectedTip(TipSelection{std::nullopt, 2.0, 1});
    // A screen's keyed dialog is open when the time runs out.
    TaskRun<QVariant> keyed(dialogs->show(new QLabel("remove?"), keyedOptions()));

    fx_.clock().advance(kIdle - 1);
    QVERIFY(!watchdog->isAsking());
    QVERIFY(!keyed.done());
    fx_.clock().advance(1);
    QVERIFY(watchdog->isAsking());
    QVERIFY(keyed.done());  // closed as if answered no
    QCOMPARE(keyed.value()->toBool(), false);
    QCOMPARE(dialogs->topContent(), watchdog->idleDialog());
    QCOMPARE(fx_.find<QLabel>("idleQuestion")->text(), QString("您还在吗？"));
    QVERIFY(fx_.root().cart().order());

    const std::size_t logs = fx_.server().logLines().size();
    QSignalSpy reset(watchdog, &InactivityWatchdog::resetFinished);
    fx_.clock().advance(kAsk);
    QCOMPARE(reset.count(), 1);
    QVERIFY(!watchdog->isAsking());
    QVERIFY(!watchdog->isArmed());
    QCOMPARE(fx_.shell()->currentRoute(), QString("/"));
    QCOMPARE(fx_.root().translations().currentLocale(), QString("en_US"));
    QVERIFY(!fx_.root().cart().order());
    QCOMPARE(fx_.root().cart().selectedTip().index, -1);
    QVERIFY(!fx_.root().cart().selectedTip().amount);
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(fx_.navigator()->depth(), 1);
    QVERIFY(spinUntil([&] { return fx_.server().logLines().size() > logs; }));
    QCOMPARE(fx_.server().logLines().back().level, QString("info"));
    const Json& line = fx_.server().logLines().back().message;
    QVERIFY(line.is_string());
    QCOMPARE(QString::fromStdString(line.get<std::string>()), QString("inactivity at: /home"));

    // Unarmed after the reset: an untouched attract screen stays as it is.
    fx_.clock().advance(5 * kIdle);
    QVERIFY(!watchdog->isAsking());
    QVERIFY(fx_.find("StartPage"));
  }

  void exemptRoutesStayIdle_data() {
    QTest::addColumn<QString>("route");
    for (const QString& route : InactivityWatchdog::exemptRoutes())
      QTest::newRow(qPrintable(route)) << route;
  }
  void exemptRoutesStayIdle() {
    QFETCH(QString, route);
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    fx_.navigator()->push(route);
    QVERIFY(spinUntil([&] {
      fx_.navigator()->finishTransition();
      return fx_.shell()->currentRoute() == route && fx_.navigator()->currentPage();
    }));
    QCOMPARE(fx_.shell()->currentRoute(), route);
    InactivityWatchdog* watchdog = fx_.shell()->watchdog();
    QVERIFY(!watchdog->isArmed());  // nothing arms it but a touch
    // A touch that opens nothing: the language button, or the log-in screen's background.
    if (route == "/login")
      fx_.tap(fx_.navigator()->currentPage(), QPoint(5, 5));
    else
      fx_.tap(fx_.find("english"));
    QVERIFY(watchdog->isArmed());
    fx_.clock().advance(kIdle);
    QVERIFY(!watchdog->isAsking());
    QVERIFY(!watchdog->isArmed());  // ran out; the next touch arms it again
    fx_.clock().advance(3 * kIdle);
    QVERIFY(!watchdog->isAsking());
  }

  void yesKeepsTheOrder() {
    startOrderOnChoiceScreen();
    InactivityWatchdog* watchdog = fx_.shell()->watchdog();
    fx_.clock().advance(kIdle);
    QVERIFY(watchdog->isAsking());
    fx_.clock().advance(kAsk - 1000);
    fx_.tap(fx_.find("idleYes"));
    QVERIFY(!watchdog->isAsking());
    fx_.clock().advance(1000 + 1000);
    QVERIFY(fx_.root().cart().order());
    QCOMPARE(fx_.shell()->currentRoute(), QString("/home"));
    QCOMPARE(fx_.navigator()->currentPage()->objectName(), QString("HomePage"));
    QCOMPARE(fx_.root().translations().currentLocale(), QString("zh_CH"));
    // The next question comes 60 s after the last touch, the "yes".
    fx_.clock().advance(kIdle - 2000 - 1);
    QVERIFY(!watchdog->isAsking());
    fx_.clock().advance(1);
    QVERIFY(watchdog->isAsking());
  }

  void touchBesideYesDoesNotKeepTheOrder() {
    startOrderOnChoiceScreen();
    InactivityWatchdog* watchdog = fx_.shell()->watchdog();
    fx_.clock().advance(kIdle);
    QVERIFY(watchdog->isAsking());
    fx_.clock().advance(3000);
    fx_.tap(fx_.shell()->dialogs(), QPoint(5, 5));  // the barrier: restarts the 60 s only
    QVERIFY(watchdog->isAsking());
    QVERIFY(watchdog->isArmed());
    fx_.clock().advance(kAsk - 3000);
    QVERIFY(!watchdog->isAsking());
    QVERIFY(!watchdog->isArmed());  // the reset cancelled the new timer
    QVERIFY(!fx_.root().cart().order());
    QCOMPARE(fx_.shell()->currentRoute(), QString("/"));
  }

  // On the signature screen the card payment is booked first; the reset finishes whatever the
  // booking does.
  void signatureBookingThenReset_data() {
    QTest::addColumn<int>("kind");  // 0 accepted, 1 refused, 2 throws, 3 throws at once, 4 none
    QTest::newRow("booked") << 0;
    QTest::newRow("refused") << 1;
    QTest::newRow("booking fails") << 2;
    QTest::newRow("booking throws before it starts") << 3;
    QTest::newRow("no booking yet") << 4;
  }
  void signatureBookingThenReset() {
    QFETCH(int, kind);
    int calls = 0;
    onSignatureWithOrder();
    InactivityWatchdog* watchdog = fx_.shell()->watchdog();
    if (kind == 0 || kind == 1)
      watchdog->setSignatureBooking([&calls, kind] {
        ++calls;
        return answer(kind == 0);
      });
    if (kind == 2)
      watchdog->setSignatureBooking([&calls] {
        ++calls;
        return fail();
      });
    if (kind == 3)
      watchdog->setSignatureBooking([&calls]() -> QCoro::Task<bool> {
        ++calls;
        throw std::runtime_error("no pending card transaction");
      });
    QSignalSpy reset(watchdog, &InactivityWatchdog::resetFinished);
    LogCapture log;
    fx_.clock().advance(kIdle + kAsk);
    // A failed booking is not lost: the kiosk log names it.
    QCOMPARE(log.of(QtWarningMsg, "kiosk").size(), kind == 2 || kind == 3 ? 1 : 0);
    QCOMPARE(calls, kind == 4 ? 0 : 1);
    QCOMPARE(reset.count(), 1);
    QVERIFY(!fx_.root().cart().order());
    QCOMPARE(fx_.shell()->currentRoute(), QString("/"));
    QVERIFY(!watchdog->isArmed());
  }

  void resetWaitsForTheBooking() {
    int calls = 0;
    onSignatureWithOrder();
    InactivityWatchdog* watchdog = fx_.shell()->watchdog();
    watchdog->setSignatureBooking([this, &calls] { return slowBooking(fx_.clock(), &calls); });
    fx_.clock().advance(kIdle + kAsk);
    QCOMPARE(calls, 1);
    QVERIFY(watchdog->isResetting());
    QVERIFY(fx_.root().cart().order());  // the signature screen stays meanwhile
    QCOMPARE(fx_.shell()->currentRoute(), QString("/ccSignature"));
    fx_.tap(fx_.find("english"));  // a touch while booking: the reset cancels it
    fx_.clock().advance(5000);
    QVERIFY(!watchdog->isResetting());
    QVERIFY(!watchdog->isArmed());
    QVERIFY(!fx_.root().cart().order());
    QCOMPARE(fx_.shell()->currentRoute(), QString("/"));
  }

  // Its time ran out on a screen it leaves alone (a card sale that took long); the screen that
  // follows without a touch arms it, so the order is not left there for good. (The QR road's
  // case is in the QR payment's tests.)
  void armedWhenACustomerScreenComesOnTop() {
    const QString exempt = RouteNames::ccProcessing;
    const QString next = RouteNames::ccSignature;
    const QString pageName = QStringLiteral("CreditCardSignaturePage");
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    fx_.root().cart().initOrder(3);
    InactivityWatchdog* watchdog = fx_.shell()->watchdog();
    fx_.navigator()->push(exempt);
    QVERIFY(spinUntil([&] {
      fx_.navigator()->finishTransition();
      return fx_.shell()->currentRoute() == exempt && fx_.navigator()->currentPage();
    }));
    fx_.tap(fx_.navigator()->currentPage(), QPoint(5, 5));
    QVERIFY(watchdog->isArmed());
    fx_.clock().advance(kIdle);
    QVERIFY(!watchdog->isArmed());
    QVERIFY(!watchdog->isAsking());

    fx_.navigator()->push(next);
    QVERIFY(fx_.settleOn(pageName));
    QVERIFY(watchdog->isArmed());
    fx_.clock().advance(kIdle);
    QVERIFY(watchdog->isAsking());
    QSignalSpy reset(watchdog, &InactivityWatchdog::resetFinished);
    fx_.clock().advance(kAsk);
    QVERIFY(reset.count() == 1 || spinUntil([&] { return reset.count() == 1; }));
    QVERIFY(fx_.settleOn("StartPage"));
    QVERIFY(!fx_.root().cart().order());
    // Unarmed after the reset, as after any.
    QVERIFY(!watchdog->isArmed());
  }

 private:
  static DialogOptions keyedOptions() {
    DialogOptions options;
    options.carriesNavigatorKey = true;
    return options;
  }

  // Taps through the attract screen to the eat-in or take-out screen with an order open and
  // the interface in Chinese.
  void startOrderOnChoiceScreen() {
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    fx_.tap(fx_.find("chinese"));
    fx_.tap(fx_.find("tapArea"));
    QVERIFY(fx_.settleOn("HomePage"));
    fx_.root().cart().initOrder(5);
    QCOMPARE(fx_.shell()->currentRoute(), QString("/home"));
  }

  // The signature screen with an order, armed by a touch.
  void onSignatureWithOrder() {
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    fx_.root().cart().initOrder(3);
    fx_.navigator()->push("/ccSignature");
    QVERIFY(fx_.settleOn("CreditCardSignaturePage"));
    fx_.tap(fx_.navigator()->currentPage(), QPoint(5, 5));
  }

  ShellFixture fx_{61};
};

QTEST_MAIN(InactivityWatchdogTest)
#include "inactivity_watchdog_test.moc"
