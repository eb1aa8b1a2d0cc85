// A kiosk held at one stage of a card sale until a signal ends the program, or a kiosk started
// beside it on the same settings folder; started by sale_on_signal_test as a child process. The
// program takes the settings folder's lock as main() takes it, before anything reads the folder,
// and ends with main()'s status when another process holds it. The kiosk's window and root run on
// the in-process fakes and the test clock, as the whole-road tests run them; the quit signals are
// installed as main() installs them. The settings file and the unbooked-sales journal beside it
// are in the folder KIOSK_SALE_FOLDER names. KIOSK_SALE_STAGE names what the kiosk does:
//   sent      the terminal has the sale request, no answer yet
//   approved  approved, waiting for the signature
//   booking   signed, the invoice post to the local server has no answer yet
//   start     a start on the folder: the journal posts what an earlier run left, as at the
//             program's start; each line the local server took goes to stdout ("posted: " + the
//             line), then "started", and the program ends
// At a stage, the sale is driven there, then "ready" goes to stdout and the event loop runs as
// main() runs it: nothing moves the clock, so the sale stays where it is until the signal, or
// until "book" on stdin, which takes it on to its booking (the answer that was due comes, the
// customer signs) and reports "booked: ..." (the invoices posted, the journal's entries, the
// staff lines posted). Once the loop ends, the window and then the root go, as at main()'s end.

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/quit_signals.h"
#include "platform/settings_lock.h"
#include "route/kiosk_process.h"
#include "services/unbooked_journal.h"
#include "whole_road_fixture.h"

class SaleStageChild : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    fx_.keepSettingsIn(qEnvironmentVariable("KIOSK_SALE_FOLDER"));
    QCOMPARE(fx_.prepare(), QString());
    if (stage_ != "start") fx_.useRoadKiosk();  // a start finds the settings in the folder
  }

  void heldUntilASignal() {
    if (stage_ == "start") QSKIP("a start");
    const QuitSignals quitSignals;
    QVERIFY2(stage_ == "sent" || stage_ == "approved" || stage_ == "booking", stage_.constData());
    fx_.makeRoad();
    fx_.toPaymentMethod(WholeRoadFixture::OrderType::TakeOut, false);
    if (QTest::currentTestFailed()) return;
    fx_.tapNamed("creditCardTile");
    QVERIFY(fx_.onPage("TipInputPage"));
    if (stage_ == "sent") {
      fx_.payment().setSlowDelayMs(kAnswerDueMs);
      fx_.payment().setMode(WholeRoadFixture::PaymentMode::Slow);
    }
    if (stage_ == "booking") {
      fx_.server().setSlowDelayMs(kAnswerDueMs / 3);  // within the invoice post's time-out
      fx_.server().setFault(FakeLocalServer::Route::Invoice, FakeFault::Slow);
    }
    fx_.tapNamed("noTipButton");
    fx_.tapNamed("confirmButton");
    if (stage_ == "sent") {
      QVERIFY(fx_.until([&] { return fx_.cardSales() == 1; }));
    } else {
      QVERIFY(fx_.onPage("CreditCardSignaturePage"));
    }
    if (stage_ == "booking") {
      signAndPay();
      QVERIFY(fx_.until([&] { return fx_.invoicePosts() == 1; }));
    }
    if (QTest::currentTestFailed()) return;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
      char text[16] = {};
      const ssize_t got = ::read(STDIN_FILENO, text, sizeof text - 1);
      if (got <= 0) input.setEnabled(false);  // the parent closed it
      if (got > 0 && QByteArray(text).trimmed() == "book") book();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    const int code = QCoreApplication::exec();
    fx_.endProgram();
    QCOMPARE(code, 0);
  }

  void startedBeside() {
    if (stage_ != "start") QSKIP("a stage");
    fx_.makeRoad();
    UnbookedJournal& journal = fx_.root().journal();
    journal.start();
    fx_.until([&] { return journal.entries().empty(); });
    for (const std::string& line : fx_.logTexts()) std::printf("posted: %s\n", line.c_str());
    std::printf("started\n");
    std::fflush(stdout);
    fx_.endProgram();
  }

 private:
  // When the answer held at the stage comes once the clock moves.
  static constexpr int kAnswerDueMs = 60000;

  void signAndPay() {
    fx_.sign();
    fx_.tapNamed("confirmPayButton");
  }

  // The sale on to its booking from where it is held.
  void book() {
    if (stage_ == "sent") {
      fx_.until([&] { return fx_.onPageNow("CreditCardSignaturePage"); }, 1000,
                kAnswerDueMs / 1000 + 10);
      if (fx_.onPage("CreditCardSignaturePage")) signAndPay();
    } else if (stage_ == "approved") {
      signAndPay();
    }
    UnbookedJournal& journal = fx_.root().journal();
    fx_.until([&] { return fx_.invoicePosts() == 1 && journal.entries().empty(); }, 1000,
              kAnswerDueMs / 1000 + 10);
    std::printf("booked: invoices %d, entries %d, staff lines %d\n", fx_.invoicePosts(),
                int(journal.entries().size()),
                fx_.logCount("invoice not booked") + fx_.logCount("card sale with unknown"));
    std::fflush(stdout);
  }

  const QByteArray stage_ = qgetenv("KIOSK_SALE_STAGE");
  WholeRoadFixture fx_{188};
};

int main(int argc, char** argv) {
  const std::unique_ptr<SettingsLock> lock = KioskProcess::lockSettings(
      QDir(qEnvironmentVariable("KIOSK_SALE_FOLDER")).filePath(QStringLiteral("settings.json")));
  if (!lock) return KioskProcess::kSettingsFolderTaken;
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  SaleStageChild child;
  return QTest::qExec(&child, argc, argv);
}

#include "sale_stage_child.moc"
