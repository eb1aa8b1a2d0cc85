// The payment sessions without a window: the QR payment's steps, timers and flags, the card
// sale's attempts and the signature's booking, against the fakes on the test clock.

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "model/tip_selection.h"
#include "server_roads_fixture.h"
#include "services/card_payment_session.h"
#include "services/card_sale.h"
#include "services/card_signature_session.h"
#include "services/outside_text.h"
#include "services/qr_payment_session.h"
#include "services/translation_service.h"

Q_DECLARE_METATYPE(QrcPaymentStatus)
Q_DECLARE_METATYPE(CardSignatureSession::Outcome)

namespace {

const QString kSessionCode = QStringLiteral("288800001111222233");

// The text under key, "" when absent or not a text.
QString textAt(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                               : QString();
}

QCoro::Task<bool> answerName(bool named, int* asked) {
  ++*asked;
  co_return named;
}

}  // namespace

class PaymentSessionsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    configureKiosk(dir_);
    QVERIFY(roadsRoot().translations().loadTables());
  }
  void init() {
    roads_ = std::make_unique<ServerRoads>(202, 203);
    roads_->configure();
    roadsRoot().translations().setLocale(u"en_US");
    freshOrder();
  }
  void cleanup() {
    roads_->settle();
    roadsRoot().cart().clearCart();
    roads_->settle();
    roads_.reset();
  }

  // What can be a payment code: printable ASCII without blanks, 1 to 128 characters.
  void paymentCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digits") << kSessionCode << true;
    QTest::newRow("letters and marks") << QStringLiteral("AB-12_cd.34") << true;
    QTest::newRow("longest") << QString(QrPaymentSession::kMaxCodeLength, '9') << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank") << QStringLiteral(" ") << false;
    QTest::newRow("one too long") << QString(QrPaymentSession::kMaxCodeLength + 1, '9') << false;
    QTest::newRow("tab") << QStringLiteral("2888\t0000") << false;
    QTest::newRow("newline") << QStringLiteral("2888\n0000") << false;
    QTest::newRow("delete") << QStringLiteral("2888\u007f") << false;
    QTest::newRow("not ASCII") << QStringLiteral("2888é") << false;
  }
  void paymentCodes() {
    QFETCH(QString, code);
    QFETCH(bool, accepted);
    QCOMPARE(QrPaymentSession::isPaymentCode(code), accepted);
    const auto session = startQr();
    QSignalSpy started(session.get(), &QrPaymentSession::processingStarted);
    QVERIFY(waitForFiling());
    QCOMPARE(session->scan(code), accepted);
    QCOMPARE(started.count(), accepted ? 1 : 0);
    QCOMPARE(session->isProcessing(), accepted);
  }

  // A paid code: processing until the invoice is booked, the success for 3 s, then the receipt.
  void qrPaid() {
    const auto session = startQr();
    QSignalSpy succeeded(session.get(), &QrPaymentSession::succeeded);
    QVERIFY(waitForFiling());
    QVERIFY(session->scan(kSessionCode));
    QVERIFY(!session->scan(kSessionCode));  // one payment at a time
    QVERIFY(drive([&] { return session->status() == QrcPaymentStatus::Success; }));
    QCOMPARE(succeeded.count(), 0);
    clock_.advance(QrPaymentSession::kSuccessPauseMs - 1);
    QCOMPARE(succeeded.count(), 0);
    clock_.advance(1);
    QCOMPARE(succeeded.count(), 1);
    QVERIFY(!session->isProcessing());
    QVERIFY(!session->scan(kSessionCode));  // paid: nothing more
    QCOMPARE(ServerRoads::to(roads_->qr.requests(), "POST", "/pay").size(), std::size_t(1));
    QCOMPARE(roads_->local.invoices().size(), std::size_t(1));
  }

  // A refused code shows until try again, which gives a fresh idle wait.
  void qrRefused_data() {
    QTest::addColumn<FakeQrProxy::Mode>("mode");
    QTest::addColumn<QrcPaymentStatus>("status");
    QTest::newRow("declined") << FakeQrProxy::Mode::Declined << QrcPaymentStatus::Failed;
    QTest::newRow("invalid") << FakeQrProxy::Mode::InvalidCode << QrcPaymentStatus::InvalidBarcode;
    QTest::newRow("cancelled") << FakeQrProxy::Mode::Cancelled << QrcPaymentStatus::Cancelled;
  }
  void qrRefused() {
    QFETCH(FakeQrProxy::Mode, mode);
    QFETCH(QrcPaymentStatus, status);
    roads_->qr.setMode(mode);
    const auto session = startQr();
    QVERIFY(waitForFiling());
    QVERIFY(!session->tryAgain());  // nothing to try again yet
    QVERIFY(session->scan(kSessionCode));
    QVERIFY(drive([&] { return session->status() == status; }));
    clock_.advance(200000);  // no timer runs while the result shows
    QCOMPARE(session->status(), status);
    QVERIFY(!session->showCountdown());
    QVERIFY(session->tryAgain());
    QCOMPARE(session->status(), QrcPaymentStatus::Pending);
    QVERIFY(!session->isProcessing());
    clock_.advance(QrPaymentSession::kIdleMs);
    QVERIFY(session->showCountdown());
    QVERIFY(roads_->local.invoices().empty());
  }

  // Nobody scans: the countdown, put back by a touch, then the order is given up.
  void qrIdleGivesUp() {
    const auto session = startQr();
    QSignalSpy timedOut(session.get(), &QrPaymentSession::timedOut);
    roadsRoot().cart().setSelectedTip(TipSelection{15.0, 1.5, 1});
    roadsRoot().translations().setLocale(u"zh_CH");
    clock_.advance(QrPaymentSession::kIdleMs - 1);
    QVERIFY(!session->showCountdown());
    clock_.advance(1);
    QVERIFY(session->showCountdown());
    QCOMPARE(session->countdown(), 60);
    clock_.advance(20 * QrPaymentSession::kTickMs);
    QCOMPARE(session->countdown(), 40);
    session->touched();
    QCOMPARE(session->countdown(), 60);
    clock_.advance(60 * QrPaymentSession::kTickMs);
    QCOMPARE(timedOut.count(), 0);
    clock_.advance(QrPaymentSession::kTickMs);
    QCOMPARE(timedOut.count(), 1);
    QVERIFY(!roadsRoot().cart().order());
    QCOMPARE(roadsRoot().cart().selectedTip().index, -1);
    QCOMPARE(roadsRoot().translations().currentLocale(), QStringLiteral("en_US"));
  }

  // The cancel is due 15 s after the scan and offered once the transaction is known.
  void qrCancelOffer() {
    roads_->qr.setMode(FakeQrProxy::Mode::PendingForever);
    const auto session = startQr();
    QVERIFY(waitForFiling());
    QVERIFY(session->scan(kSessionCode));
    QVERIFY(drive([&] { return session->showCancel(); }, 16000));
    QVERIFY(session->cancelOffered());
    session->cancel();
    QVERIFY(!session->showCancel());
    QVERIFY(drive([&] { return session->status() != QrcPaymentStatus::Pending; }));
    QCOMPARE(ServerRoads::to(roads_->qr.requests(), "POST", "/cancel").size(), std::size_t(1));
    QCOMPARE(session->status(), QrcPaymentStatus::Failed);
  }

  // The card sale's attempts in one visit: two warnings, then the cashier with the number.
  void cardAttempts() {
    roads_->payment.setMode(FakePaymentServer::Mode::Decline);
    CardPaymentSession session(roadsRoot().cardSale(), roadsRoot().cart(),
                               roadsRoot().translations());
    QSignalSpy failed(&session, &CardPaymentSession::failed);
    QSignalSpy gaveUp(&session, &CardPaymentSession::gaveUp);
    QVERIFY(session.isProcessing());
    QVERIFY(!session.tryAgain());  // one attempt at a time
    session.start();
    QVERIFY(drive([&] { return failed.count() == 1; }));
    QCOMPARE(session.failCount(), 1);
    QVERIFY(session.tryAgain());
    QVERIFY(drive([&] { return failed.count() == 2; }));
    QVERIFY(session.tryAgain());
    QVERIFY(drive([&] { return gaveUp.count() == 1; }));
    QCOMPARE(failed.count(), 2);
    QCOMPARE(session.failCount(), 5);
    // The cashier gets the number of the order the visit paid for.
    QVERIFY(session.payment());
    QCOMPARE(session.payment()->order, roadsRoot().cart().order());
    QVERIFY(session.payment()->order->seqNum.value_or("0") != "0");
    QCOMPARE(int(roads_->payment.sales().size()), 3);
  }

  // An approval hands over to the signature; a result for an order left meanwhile is not applied.
  void cardApproval_data() {
    QTest::addColumn<bool>("orderLeft");
    QTest::newRow("approved") << false;
    QTest::newRow("order left during the sale") << true;
  }
  void cardApproval() {
    QFETCH(bool, orderLeft);
    roads_->payment.setMode(FakePaymentServer::Mode::Approve);
    CardPaymentSession session(roadsRoot().cardSale(), roadsRoot().cart(),
                               roadsRoot().translations());
    QSignalSpy approved(&session, &CardPaymentSession::approved);
    QSignalSpy failed(&session, &CardPaymentSession::failed);
    session.start();
    session.start();  // once per visit
    if (orderLeft) {
      roadsRoot().cart().clearCart();
      freshOrder();
    }
    QVERIFY(drive([&] { return !session.isProcessing(); }));
    QCOMPARE(approved.count(), orderLeft ? 0 : 1);
    QCOMPARE(failed.count(), 0);
  }

  // The name on the card as the terminal reports it, hostile or enormous: the approval is read
  // and booked with the name as plain outside text; an answer beyond the sale's bound leaves the
  // sale unsettled, so the customer goes to the cashier at once instead of trying the card again.
  void cardNameFromTheTerminal_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("approved");
    QTest::addColumn<QString>("kept");  // as the order's customerName and the transaction's name
    QTest::newRow("control characters and overrides")
        << QStringLiteral("JANE\x1b\a \u202EDOE\r\n\u200F") << true << "JANE DOE";
    QTest::newRow("1 MiB") << QString(1 << 20, 'J') << true << QString(kOutsideTextLength, 'J');
    QTest::newRow("control characters only") << QString(1000, QChar(0x1b)) << true << "";
    QTest::newRow("answer beyond the sale's bound") << QString(5 << 20, 'J') << false << "";
  }
  void cardNameFromTheTerminal() {
    QFETCH(QString, name);
    QFETCH(bool, approved);
    QFETCH(QString, kept);
    roads_->payment.setMode(FakePaymentServer::Mode::Approve);
    roads_->payment.setNameOnCard(name);
    const auto resetName = qScopeGuard([&] { roads_->payment.setNameOnCard("DOE/JANE"); });
    CardPaymentSession session(roadsRoot().cardSale(), roadsRoot().cart(),
                               roadsRoot().translations());
    QSignalSpy approvals(&session, &CardPaymentSession::approved);
    QSignalSpy failed(&session, &CardPaymentSession::failed);
    QSignalSpy gaveUp(&session, &CardPaymentSession::gaveUp);
    session.start();
    QVERIFY(drive([&] { return !session.isProcessing(); }));
    const auto order = roadsRoot().cart().order();
    QCOMPARE(QString::fromStdString(order->customerName.value_or("")), kept);
    QCOMPARE(int(roads_->payment.sales().size()), 1);
    if (!approved) {
      QCOMPARE(approvals.count(), 0);
      QCOMPARE(failed.count(), 0);  // no warning with its try again
      QCOMPARE(gaveUp.count(), 1);
      QCOMPARE(session.payment()->order, order);  // the cashier gets this order's number
      QVERIFY(roads_->waitForLog("payment API: card sale answered beyond "));
      return;
    }
    QCOMPARE(approvals.count(), 1);
    TaskRun booking(roadsRoot().cardSale().book(session.payment(), std::string("SIGNED")));
    QVERIFY(drive([&] { return booking.done(); }));
    QCOMPARE(booking.value(), std::optional<bool>(true));
    const Json& invoice = roads_->local.invoices().back();
    const Json& transaction = invoice["invoices"][0]["paymentList"][0]["creditCardTransactions"][0];
    QCOMPARE(textAt(transaction, "nameOnCard"), kept);
    QCOMPARE(textAt(invoice["order"], "customerName"), kept);
  }

  // The signature's confirm: nothing without a stroke, one booking, none when booked elsewhere.
  void signatureConfirm_data() {
    QTest::addColumn<bool>("signedPad");
    QTest::addColumn<bool>("bookedElsewhere");
    QTest::addColumn<CardSignatureSession::Outcome>("outcome");
    QTest::addColumn<QString>("signature");
    using O = CardSignatureSession::Outcome;
    QTest::newRow("unsigned") << false << false << O::Unsigned << QString();
    QTest::newRow("signed") << true << false << O::Booked << "SIGNED";
    QTest::newRow("booked by the watchdog") << true << true << O::Dropped << "";
  }
  void signatureConfirm() {
    QFETCH(bool, signedPad);
    QFETCH(bool, bookedElsewhere);
    QFETCH(CardSignatureSession::Outcome, outcome);
    QFETCH(QString, signature);
    roads_->payment.setMode(FakePaymentServer::Mode::Approve);
    const auto sale = runTask(roadsRoot().cardSale().attempt(roadPayment()));
    QVERIFY(sale && sale->success);
    if (bookedElsewhere)
      QCOMPARE(runTask(roadsRoot().cardSale().book(roadPayment(), std::string())), true);
    CardSignatureSession session(roadsRoot().cardSale(), roadsRoot().cart(), roadsRoot().settings(),
                                 roadPayment());
    QSignalSpy submitting(&session, &CardSignatureSession::submittingChanged);
    int asked = 0;
    TaskRun run(session.confirm(
        signedPad, [&](std::shared_ptr<OrderEntity>) { return answerName(true, &asked); },
        [] { return std::string("SIGNED"); }));
    QVERIFY(drive([&] { return run.done(); }));
    QCOMPARE(*run.value(), outcome);
    QCOMPARE(asked, 0);  // the store asks for no name
    QCOMPARE(int(roads_->local.invoices().size()), signature.isNull() ? 0 : 1);
    if (!signature.isNull()) {
      const Json& payment = roads_->local.invoices().back()["invoices"][0]["paymentList"][0];
      QVERIFY(payment["creditCardTransactions"][0]["signature"] == signature.toStdString());
    }
    // Booked elsewhere: the confirm stays as it was, the ring instead of the button.
    QCOMPARE(session.isSubmitting(), outcome == CardSignatureSession::Outcome::Dropped);
    QVERIFY(submitting.count() >= 1);
    // A booked sale: a second confirm books nothing more.
    if (outcome == CardSignatureSession::Outcome::Booked) {
      QCOMPARE(roadsRoot().cart().selectedTip().index, -1);
      TaskRun again(session.confirm(true, {}, [] { return std::string("AGAIN"); }));
      QVERIFY(drive([&] { return again.done(); }));
      QCOMPARE(*again.value(), CardSignatureSession::Outcome::Dropped);
      QCOMPARE(roads_->local.invoices().size(), std::size_t(1));
    }
  }

 private:
  // A QR payment session on the cart's order, started: the order is being filed.
  std::unique_ptr<QrPaymentSession> startQr() {
    auto session = std::make_unique<QrPaymentSession>(roadsRoot().checkout(), roadsRoot().cart(),
                                                      roadsRoot().translations(), clock_);
    session->start();
    return session;
  }

  bool waitForFiling() {
    return drive([&] {
      return ServerRoads::to(roads_->local.requests(), "POST", "/api/Orders").size() == 1 &&
             roads_->network().openReplies() == 0;
    });
  }
  // Moves the clock in steps of stepMs until done() holds or the limit of clock time.
  bool drive(const std::function<bool()>& done, int limitMs = 120000, int stepMs = 250) {
    for (int moved = 0;; moved += stepMs) {
      if (done()) return true;
      roads_->settle(done);
      if (done()) return true;
      if (moved >= limitMs) return false;
      clock_.advance(stepMs);
    }
  }

  QTemporaryDir dir_;
  TestClock& clock_ = NetworkRoot::programClock();  // the clock the roads run on
  std::unique_ptr<ServerRoads> roads_;
};

QTEST_GUILESS_MAIN(PaymentSessionsTest)
#include "payment_sessions_test.moc"
