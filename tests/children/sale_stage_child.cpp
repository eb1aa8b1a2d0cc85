// A card sale held at one stage until a signal ends the program, started by sale_on_signal_test
// as a child process. The kiosk's window and root run on the in-process fakes and the test
// clock, as the whole-road tests run them; the quit signals are installed as main() installs
// them. The sale is driven to the stage KIOSK_SALE_STAGE names, then "ready" goes to stdout and
// the event loop runs as main() runs it: nothing moves the clock, so the sale stays where it is
// until the signal. Once the loop ends, the window and then the root go, as at main()'s end.
// The settings file and the unbooked-sales journal beside it are in the folder KIOSK_SALE_FOLDER
// names.
//   sent      the terminal has the sale request, no answer yet
//   approved  approved, waiting for the signature
//   booking   signed, the invoice post to the local server has no answer yet

#include <QByteArray>
#include <QCoreApplication>
#include <QTest>
#include <cstdio>

#include "platform/quit_signals.h"
#include "whole_road_fixture.h"

class SaleStageChild : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    fx_.keepSettingsIn(qEnvironmentVariable("KIOSK_SALE_FOLDER"));
    QCOMPARE(fx_.prepare(), QString());
    fx_.useRoadKiosk();
  }

  void heldUntilASignal() {
    const QuitSignals quitSignals;
    const QByteArray stage = qgetenv("KIOSK_SALE_STAGE");
    QVERIFY2(stage == "sent" || stage == "approved" || stage == "booking", stage.constData());
    fx_.makeRoad();
    fx_.toPaymentMethod(WholeRoadFixture::OrderType::TakeOut, false);
    if (QTest::currentTestFailed()) return;
    fx_.tapNamed("creditCardTile");
    QVERIFY(fx_.onPage("TipInputPage"));
    if (stage == "sent") {
      fx_.payment().setSlowDelayMs(60000);
      fx_.payment().setMode(WholeRoadFixture::PaymentMode::Slow);
    }
    if (stage == "booking")
      fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::Silent);
    fx_.tapNamed("noTipButton");
    fx_.tapNamed("confirmButton");
    if (stage == "sent") {
      QVERIFY(fx_.until([&] { return fx_.cardSales() == 1; }));
    } else {
      QVERIFY(fx_.onPage("CreditCardSignaturePage"));
    }
    if (stage == "booking") {
      fx_.sign();
      fx_.tapNamed("confirmPayButton");
      QVERIFY(fx_.until([&] { return fx_.invoicePosts() == 1; }));
    }
    if (QTest::currentTestFailed()) return;

    std::printf("ready\n");
    std::fflush(stdout);
    const int code = QCoreApplication::exec();
    fx_.endProgram();
    QCOMPARE(code, 0);
  }

 private:
  WholeRoadFixture fx_{188};
};

QTEST_MAIN(SaleStageChild)
#include "sale_stage_child.moc"
