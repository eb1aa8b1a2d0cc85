// The program ends at every step of every road: the window goes, then the composition root, as
// main() ends them, with the road at rest on a screen or with its requests in flight (every answer
// held back). Nothing may run on a part already gone (the sanitized build checks), and a payment
// taken that nothing will book any more is in the unbooked-sales journal, with nothing else there.

#include <QFile>
#include <QTest>
#include <functional>
#include <vector>

#include "services/unbooked_journal.h"
#include "whole_road_fixture.h"

namespace teardown_roads {

// One step of a road: the taps that start it, then the wait for where it leads.
struct Step {
  using Wait = std::function<void(WholeRoadFixture&)>;
  const char* name;
  std::function<void(WholeRoadFixture&)> act;
  Wait arrive;
};

enum class Road { Card, CardSlowTerminal, CardConnecting, Qr, QrInvoiceSilent, Cashier };

// The walk from the start to the payment method screen, a step at a time.
std::vector<Step> walkToPaymentMethod() {
  return {
      {"start-up check", [](WholeRoadFixture& fx) { fx.shell()->start(); },
       [](WholeRoadFixture& fx) { QVERIFY(fx.settleOn("StartPage")); }},
      {"attract screen tapped", [](WholeRoadFixture& fx) { fx.tapNamed("tapArea"); },
       [](WholeRoadFixture& fx) {
         QVERIFY(fx.until([&] { return fx.onPageNow("HomePage") || fx.onPageNow("MenuPage"); }));
         if (fx.onPageNow("HomePage")) fx.tapNamed("toGoTile");
         QVERIFY(fx.onPage("MenuPage"));
         QVERIFY(fx.until([&] { return fx.menu() && !fx.menu()->isLoading(); }));
         QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
       }},
      {"item added", [](WholeRoadFixture& fx) { fx.tapItem(WholeRoadFixture::kPlainItem); },
       [](WholeRoadFixture& fx) { QVERIFY(fx.onPage("MenuPage")); }},
      {"order reviewed", [](WholeRoadFixture& fx) { fx.tapNamed("viewOrderButton"); },
       [](WholeRoadFixture& fx) { QVERIFY(fx.onPage("ViewOrderPage")); }},
      {"checked out", [](WholeRoadFixture& fx) { fx.checkOut(); },
       [](WholeRoadFixture& fx) { QVERIFY(fx.onPage("PaymentMethodPage")); }},
  };
}

// A tip tile's step and the tip screen's "no tip" and confirm.
Step paymentTile(const char* tile) {
  return {"payment tile", [tile](WholeRoadFixture& fx) { fx.tapNamed(tile); },
          [](WholeRoadFixture& fx) { QVERIFY(fx.onPage("TipInputPage")); }};
}

void noTipAndConfirm(WholeRoadFixture& fx) {
  fx.tapNamed("noTipButton");
  fx.tapNamed("confirmButton");
}

// The receipt printed and the completion's "done".
std::vector<Step> printAndDone() {
  return {
      {"receipt printed", [](WholeRoadFixture& fx) { fx.tapNamed("printTile"); },
       [](WholeRoadFixture& fx) {
         QVERIFY(fx.onPage("CreditCardPaymentCompletePage"));
         QVERIFY(fx.until([&] { return fx.receiptsPrinted() == 1; }));
       }},
      {"done", [](WholeRoadFixture& fx) { fx.tapNamed("doneButton"); },
       [](WholeRoadFixture& fx) { fx.expectStartWithNothingOpen(); }},
  };
}

// The receipt choice once its dialogs have gone, so that its tiles take taps.
void onReceiptChoice(WholeRoadFixture& fx) {
  QVERIFY(fx.onPage("ReceiptSelectionPage"));
  QVERIFY(fx.until([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return fx.openDialogs() == 0;
  }));
  fx.clock().advance(400);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<Step> stepsOf(Road road) {
  std::vector<Step> steps = walkToPaymentMethod();
  const auto add = [&steps](std::vector<Step> more) {
    steps.insert(steps.end(), more.begin(), more.end());
  };
  switch (road) {
    case Road::Card:
    case Road::CardSlowTerminal:
    case Road::CardConnecting:
      add({paymentTile("creditCardTile"),
           {"sale approved", noTipAndConfirm,
            [](WholeRoadFixture& fx) { QVERIFY(fx.onPage("CreditCardSignaturePage")); }},
           {"signed and booked",
            [](WholeRoadFixture& fx) {
              fx.sign();
              fx.tapNamed("confirmPayButton");
            },
            onReceiptChoice}});
      add(printAndDone());
      break;
    case Road::Qr:
    case Road::QrInvoiceSilent:
      add({paymentTile("qrTile1"),
           {"order filed", noTipAndConfirm,
            [](WholeRoadFixture& fx) {
              QVERIFY(fx.onPage("QRcodePaymentPage"));
              QVERIFY(fx.until([&] { return fx.orderCreations() == 1; }));
            }},
           {"code paid", [](WholeRoadFixture& fx) { fx.scan(kScannedCode); },
            road == Road::Qr ? Step::Wait(onReceiptChoice) : [](WholeRoadFixture& fx) {
              // The screen waits for the booking, whose answer never comes.
              QVERIFY(fx.until([&] { return fx.invoicePosts() == 1; }));
            }}});
      if (road == Road::Qr) add(printAndDone());
      break;
    case Road::Cashier:
      add({{"paid at the cashier", [](WholeRoadFixture& fx) { fx.tapNamed("cashTile"); },
            [](WholeRoadFixture& fx) {
              QVERIFY(fx.onPage("CashPaymentCompletePage"));
              QVERIFY(fx.until([&] { return fx.slipsPrinted() == 1; }));
            }},
           {"done", [](WholeRoadFixture& fx) { fx.tapNamed("doneButton"); },
            [](WholeRoadFixture& fx) { fx.expectStartWithNothingOpen(); }}});
      break;
  }
  return steps;
}

}  // namespace teardown_roads

using teardown_roads::Road;
using teardown_roads::Step;
using teardown_roads::stepsOf;
using teardown_roads::walkToPaymentMethod;
Q_DECLARE_METATYPE(teardown_roads::Road)

class TeardownRoadsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(fx_.prepare(), QString());
    fx_.useRoadKiosk();
  }
  void init() { QFile::remove(fx_.root().journal().path()); }
  void cleanup() {
    fx_.network().setHoldAnswers(false);
    fx_.payment().server().setConnectFault(FakeConnectFault::None);
    fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::None);
    QFile::remove(fx_.root().journal().path());
  }

  void endsAtEveryStep_data();
  void endsAtEveryStep();

 private:
  WholeRoadFixture fx_{187};
};

void TeardownRoadsTest::endsAtEveryStep_data() {
  QTest::addColumn<Road>("road");
  QTest::addColumn<int>("step");
  QTest::addColumn<bool>("held");
  QTest::addColumn<int>("journaled");
  const int walk = int(walkToPaymentMethod().size());
  // The road ended at each of the steps from `first` to `last` (its end when -1), at rest and,
  // withHeld, with the step's answers held; journaled(step, held) entries are expected.
  const auto rows = [](Road road, const char* name, int first, int last, bool withHeld,
                       const std::function<int(int, bool)>& journaled) {
    const std::vector<Step> steps = stepsOf(road);
    if (last < 0) last = int(steps.size()) - 1;
    for (int step = first; step <= last; ++step)
      for (const bool held : {false, true}) {
        if (held && !withHeld) continue;
        const QString label =
            QStringLiteral("%1: %2, %3")
                .arg(QLatin1String(name), QLatin1String(steps[step].name),
                     held ? QStringLiteral("answers held") : QStringLiteral("at rest"));
        QTest::newRow(qPrintable(label)) << road << step << held << journaled(step, held);
      }
  };
  const auto none = [](int, bool) { return 0; };
  const int approved = walk + 1, signedStep = walk + 2;
  // The approved sale waits for its signature, or its booking's answer never comes: taken, not
  // booked.
  rows(Road::Card, "card", 0, -1, true, [=](int step, bool held) {
    return int((step == approved && !held) || (step == signedStep && held));
  });
  // The terminal still runs the sale: it may take the money, so the sale's entry stays, its
  // outcome unknown.
  rows(Road::CardSlowTerminal, "card, slow terminal", approved, approved, false,
       [](int, bool) { return 1; });
  // The sale's request still connects: nothing of it went out, so nothing stays.
  rows(Road::CardConnecting, "card, payment server not reached yet", approved, approved, false,
       none);
  rows(Road::Qr, "qr", walk, -1, true, none);
  // Paid, and the invoice's answer never comes: the booking running in the background ends in
  // the journal.
  rows(Road::QrInvoiceSilent, "qr, invoice unanswered", walk + 2, walk + 2, false,
       [](int, bool) { return 1; });
  rows(Road::Cashier, "cashier", walk, -1, true, none);
}

void TeardownRoadsTest::endsAtEveryStep() {
  QFETCH(Road, road);
  QFETCH(int, step);
  QFETCH(bool, held);
  QFETCH(int, journaled);
  fx_.makeRoad();
  if (road == Road::QrInvoiceSilent)
    fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::Silent);
  const std::vector<Step> steps = stepsOf(road);
  for (int done = 0; done < step; ++done) {
    steps[done].act(fx_);
    if (QTest::currentTestFailed()) return;
    steps[done].arrive(fx_);
    if (QTest::currentTestFailed()) return;
  }
  if (road == Road::CardSlowTerminal) {
    fx_.payment().setSlowDelayMs(60000);
    fx_.payment().setMode(WholeRoadFixture::PaymentMode::Slow);
    steps[step].act(fx_);
    QVERIFY(fx_.until([&] { return fx_.cardSales() == 1; }));
  } else if (road == Road::CardConnecting) {
    fx_.payment().server().setConnectFault(FakeConnectFault::Timeout);
    steps[step].act(fx_);
    // Filed, the sale's entry written ahead, its request connecting.
    QVERIFY(spinUntil([&] { return !fx_.root().journal().entries().empty(); }));
    QCOMPARE(fx_.cardSales(), 0);
  } else if (held) {
    fx_.network().setHoldAnswers(true);
    steps[step].act(fx_);
    if (QTest::currentTestFailed()) return;
    // The requests it starts go out; none is answered.
    for (int turn = 0; turn < 5; ++turn) {
      fx_.settle();
      fx_.clock().advance(100);
    }
  } else {
    steps[step].act(fx_);
    if (QTest::currentTestFailed()) return;
    steps[step].arrive(fx_);
    if (QTest::currentTestFailed()) return;
  }
  fx_.endProgram();
  QCOMPARE(fx_.network().openReplies(), 0);
  const Json entries = fx_.root().journal().entries();
  QCOMPARE(int(entries.size()), journaled);
  for (const Json& entry : entries) {
    if (road == Road::CardSlowTerminal) {
      QVERIFY(entry.value("state", Json()) == Json("outcome unknown"));
      QVERIFY(entry.value("eCRRefNum", Json()).is_string());
    } else {
      QVERIFY(entry.contains("transaction"));
    }
    QVERIFY(entry["orderSeqNum"].get<std::string>() != "0");
  }
}

QTEST_MAIN(TeardownRoadsTest)
#include "teardown_roads_test.moc"
