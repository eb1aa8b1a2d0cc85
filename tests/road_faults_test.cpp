// The checkout's server roads under faults, against the fakes on the test clock: what reaches
// the logs, one booking per sale, shared filings, approved sales kept until booked, and the
// settings and the journal on a disk that fails.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringConverter>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "disk_fault.h"
#include "file_bytes.h"
#include "foundation/byte_view.h"
#include "generated/json/base/json_text.h"
#include "log_capture.h"
#include "platform/key_value_store.h"
#include "route/kiosk_root.h"
#include "server_roads_fixture.h"
#include "services/card_sale.h"
#include "services/settings_keys.h"
#include "services/translation_service.h"
#include "services/unbooked_journal.h"

#define QCOMPARE_JSON(actual, expected) \
  QVERIFY2(                             \
      Json(actual) == Json(expected),   \
      qPrintable(QString::fromStdString(Json(actual).dump() + " != " + Json(expected).dump())))

namespace {

// Secrets planted in outside answers; none may reach a log line.
const std::string kCard = "4111111111111111";
const std::string kEmail = "jane.secret@example.com";
const std::string kPhone = "5550199123";
const std::string kAuth = "AUTHZ9Q7";

// A body that carries every secret, as an echoing server would send it.
Json echoWithSecrets() {
  return Json{{"customerEmail", kEmail}, {"customerPhone", kPhone},
              {"cardNum", kCard},        {"authCode", kAuth},
              {"message", "DECLINED"},   {"data", {{"cardNum", kCard}, {"authCode", kAuth}}}};
}

// The files in the settings folder but the settings and the journal: temporary files left
// behind, files kept aside.
QStringList strayFiles() {
  const QString folder = QFileInfo(SpUtil::storeFilePath()).absolutePath();
  QStringList stray =
      QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
  stray.removeAll(QStringLiteral("settings.json"));
  stray.removeAll(QStringLiteral("unbooked_sales.json"));
  return stray;
}

// A journal entry of the invoice, as the checkout keeps one.
Json journalEntry(const QString& invoiceId) {
  return Json{{"invoiceId", invoiceId.toStdString()}, {"orderSeqNum", "1001"}, {"amount", 10.83}};
}

// The invoice id of a journal line ("...: {invoiceId: a, ..."); empty for any other log line.
QString journalLineInvoice(const Json& message) {
  if (!message.is_string()) return {};
  const QString text = QString::fromStdString(message.get<std::string>());
  static const QRegularExpression line(
      QStringLiteral("^%1\\{invoiceId: ([^,}]*)").arg(UnbookedJournal::linePrefix));
  return line.match(text).captured(1);
}

// The local server's answers to the journal's lines of "a", "b", "c", ... as scripted, each post
// noted as "<invoice id> <answer>". A status that refuses the line (400, 413, 415, 422) answers
// it every time; no connection ("drop"), a time-out ("silent") or any other status only its first
// post, a later one is taken ("ok"). While `down` holds, every line finds no server, unnoted.
FakeLocalServer::LogAnswer scriptedLineAnswers(const QStringList& answers, QStringList& posted,
                                               const bool& down) {
  return [&answers, &posted, &down](const Json& message) -> std::optional<FakeReply> {
    const QString id = journalLineInvoice(message);
    if (id.isEmpty()) return std::nullopt;
    if (down) {
      FakeReply dropped;
      dropped.drop = true;
      return dropped;
    }
    const QString scripted = answers.at(id.front().unicode() - 'a');
    const bool refusal = QStringList{"400", "413", "415", "422"}.contains(scripted);
    const bool again = !posted.filter(QRegularExpression("^" + id + " ")).isEmpty();
    const QString answer = again && !refusal ? QStringLiteral("ok") : scripted;
    posted << id + " " + answer;
    if (answer == "ok") return std::nullopt;
    FakeReply reply = FakeReply::json({{"message", "not taken"}}, answer.toInt());
    reply.drop = answer == "drop";
    reply.silent = answer == "silent";
    return reply;
  };
}

// The entries of a journal file; an empty list when there is none.
Json journalFileEntries(const QString& path) {
  QFile in(path);
  return in.open(QIODevice::ReadOnly) ? parseJson(viewOf(in.readAll())) : Json::array();
}

const std::string kRefusedStaffLine =
    "the local server refused the line of an unbooked sale (HTTP ";
const std::string kRefusedAgainStaffLine =
    "posting again the refused lines of unbooked sales kept in unbooked_sales.refused.json: ";

// Whether a line that starts with the prefix names the reason.
bool hasLineWith(const std::vector<std::string>& lines, const std::string& prefix,
                 const QString& reason) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind(prefix, 0) == 0 && line.find(reason.toStdString()) != std::string::npos;
  });
}

QByteArray secretText() {
  return QByteArray::fromStdString("card " + kCard + " auth " + kAuth + " mail " + kEmail +
                                   " phone " + kPhone);
}

// An approved sale answer whose card data are the planted ones.
Json approvalWithSecrets(double amount = 10.83) {
  return Json{{"message", "APPROVED"},  {"transactionTime", "20260101120000"},
              {"authCode", kAuth},      {"ecrRefNum", "ref"},
              {"transactionNum", "77"}, {"statusID", 5},
              {"totalAmount", amount},  {"tipAmount", 0.0},
              {"taxAmount", 0.0},       {"saleAmount", amount},
              {"signature", nullptr},   {"cardNum", kCard},
              {"cardType", "VISA"},     {"nameOnCard", kEmail},
              {"expDate", "1230"},      {"terminalIP", "127.0.0.99"},
              {"terminalPort", "10009"}};
}

}  // namespace

class RoadFaultsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();

  void noRawAnswerInLogs_data();
  void noRawAnswerInLogs();
  void anyStatusIsBooked_data();
  void anyStatusIsBooked();
  void approvalWithoutAmount_data();
  void approvalWithoutAmount();
  void approvalForClearedOrder_data();
  void approvalForClearedOrder();
  void cardSaleWrittenAhead_data();
  void cardSaleWrittenAhead();
  void cardSaleNotSent_data();
  void cardSaleNotSent();
  void cardSaleRepeatedAfterUnknown_data();
  void cardSaleRepeatedAfterUnknown();
  void saleSentAtStart_data();
  void saleSentAtStart();
  void lateApprovalIsJournaled_data();
  void lateApprovalIsJournaled();
  void overlappingFilingsShareOnePost_data();
  void overlappingFilingsShareOnePost();
  void oneBookingPerCardSale_data();
  void oneBookingPerCardSale();
  void failedInquiryCancelsOnce_data();
  void failedInquiryCancelsOnce();
  void unbookedSaleJournal_data();
  void unbookedSaleJournal();
  void cardSaleWithoutTerminalType_data();
  void cardSaleWithoutTerminalType();
  void approvedSaleBookedBeforeClear_data();
  void approvedSaleBookedBeforeClear();
  void unbookedLineCarriesItsInvoice_data();
  void unbookedLineCarriesItsInvoice();
  void journalUnreadableOrUnwritable_data();
  void journalUnreadableOrUnwritable();
  void journalLinesRefusedOrUnsent_data();
  void journalLinesRefusedOrUnsent();
  void refusedLinesPostedAtStart_data();
  void refusedLinesPostedAtStart();
  void settingsWriteFails_data() { DiskFaultScope::addRows(); }
  void settingsWriteFails();
  void journalWriteFails_data() { DiskFaultScope::addRows(); }
  void journalWriteFails();
  void invoiceAnswerNotUtf8_data();
  void invoiceAnswerNotUtf8();

 private:
  CartProvider& cart() { return roadsRoot().cart(); }
  CheckoutService& checkout() { return roadsRoot().checkout(); }
  std::vector<RecordedRequest> posts(const FakeServer& server, const QString& path) const {
    return ServerRoads::to(server.requests(), "POST", path);
  }
  // Every log line so far, posted or written to standard error.
  std::vector<std::string> allLogText(const LogCapture& capture) const {
    std::vector<std::string> out = roads_->logTexts();
    for (const auto& line : capture.lines()) out.push_back(line.text.toStdString());
    return out;
  }

  QTemporaryDir dir_;
  TestClock& clock_ = NetworkRoot::programClock();  // the clock the roads run on
  std::unique_ptr<ServerRoads> roads_;
};

void RoadFaultsTest::initTestCase() {
  QVERIFY(dir_.isValid());
  configureKiosk(dir_);
}

void RoadFaultsTest::init() {
  roads_ = std::make_unique<ServerRoads>(110, 111);
  roads_->configure();
  freshOrder();
}

void RoadFaultsTest::cleanup() {
  SpUtil::putString("ccTerminalType", "pax");
  SpUtil::putString("terminalModel", "a920");
  roads_->settle();
  roads_.reset();
}

// Each road gets an answer full of secrets; its log lines keep their prefixes and carry the
// record it read (or status and length), never the answer.
void RoadFaultsTest::noRawAnswerInLogs_data() {
  QTest::addColumn<QString>("road");
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("asJson");
  QTest::addColumn<bool>("halfBody");
  QTest::addColumn<QString>("logLine");
  QTest::newRow("order created, echoed")
      << "cash"
      << "/api/Orders" << 200 << true << false << "create order API response: HTTP 200, ";
  QTest::newRow("order created, text error")
      << "cash"
      << "/api/Orders" << 500 << false << false << "order filing exception: ";
  QTest::newRow("order updated, echoed")
      << "update"
      << "/api/Orders/*" << 200 << true << false << "update order API respone: HTTP 200, ";
  QTest::newRow("invoice, echoed")
      << "invoice"
      << "/api/invoices" << 200 << true << false << "done payment call invoice API:HTTP 200, ";
  QTest::newRow("card, error envelope")
      << "card"
      << "/api/pax/pay" << 400 << true << false << "payment API exception: HTTP 400, ";
  QTest::newRow("card, text error")
      << "card"
      << "/api/pax/pay" << 500 << false << false << "payment API exception: HTTP 500, ";
  QTest::newRow("card, approval cut short")
      << "card"
      << "/api/pax/pay" << 200 << true << true << "payment API exception: ";
  QTest::newRow("card, approval") << "approval"
                                  << "/api/pax/pay" << 200 << true << false
                                  << "payment API response: {";
  QTest::newRow("qr, echoed") << "qr"
                              << "/pay" << 200 << true << false << "citcon api response: {";
  QTest::newRow("qr, text error") << "qr"
                                  << "/pay" << 500 << false << false << "citcon api: ";
}

void RoadFaultsTest::noRawAnswerInLogs() {
  QFETCH(QString, road);
  QFETCH(QString, path);
  QFETCH(int, status);
  QFETCH(bool, asJson);
  QFETCH(bool, halfBody);
  QFETCH(QString, logLine);
  LogCapture capture;
  FakeReply reply = road == "approval" || halfBody ? FakeReply::json(approvalWithSecrets())
                    : asJson                       ? FakeReply::json(echoWithSecrets(), status)
                                                   : FakeReply::text(secretText(), status);
  reply.halfBody = halfBody;
  if (road == "qr") {
    Json answer = echoWithSecrets();
    answer["code"] = "05";
    answer["result"] = "fail";
    roads_->qr.server().answer("POST", path, asJson ? FakeReply::json(answer) : reply);
    std::exception_ptr error;
    runTask(checkout().proccessingCitconPayment(roadPayment(), QStringLiteral("2888")), &error);
  } else if (road == "cash") {
    roads_->local.server().answer("POST", path, reply);
    QCOMPARE(runTask(checkout().doCashPayment(roadPayment())), std::optional<bool>(false));
  } else if (road == "update") {
    QCOMPARE(runTask(checkout().doCashPayment(roadPayment())), std::optional<bool>(true));
    roads_->local.server().answer("PUT", path, reply);
    runTask(checkout().doCashPayment(roadPayment()));
  } else if (road == "invoice") {
    const auto paid = runTask(roadsRoot().cardSale().attempt(roadPayment()));
    QVERIFY(paid && paid->success);
    roads_->local.server().answer("POST", path, reply);
    runTask(roadsRoot().cardSale().book(roadPayment(), std::string("signed")));
  } else {
    roads_->payment.server().answer("POST", path, reply);
    const auto result = runTask(roadsRoot().cardSale().attempt(roadPayment()));
    QVERIFY(result);
    QCOMPARE(result->success, road == "approval");
  }
  QVERIFY2(roads_->waitForLog(logLine.toStdString()), qPrintable(logLine));
  roads_->settle();
  for (const std::string& text : allLogText(capture))
    for (const std::string& secret : {kCard, kEmail, kPhone, kAuth})
      QVERIFY2(text.find(secret) == std::string::npos, text.c_str());
  if (road == "approval") QVERIFY(roads_->waitForLog("payment API response: {"));
}

// A success answer means the terminal took the money, whatever its statusID: booked, with a
// warning naming the status.
void RoadFaultsTest::anyStatusIsBooked_data() {
  QTest::addColumn<int>("statusId");  // -1: absent
  QTest::addColumn<QString>("named");
  QTest::newRow("0") << 0 << "0";
  QTest::newRow("absent") << -1 << "null";
  QTest::newRow("7") << 7 << "7";
}

void RoadFaultsTest::anyStatusIsBooked() {
  QFETCH(int, statusId);
  QFETCH(QString, named);
  Json answer = approvalWithSecrets();
  if (statusId < 0)
    answer.erase("statusID");
  else
    answer["statusID"] = statusId;
  roads_->payment.server().answer("POST", "/api/pax/pay", FakeReply::json(answer));
  LogCapture capture;
  const auto result = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(result && result->success);
  QVERIFY(roadPayment()->creditCardTransaction);
  QVERIFY(capture.mentions(QStringLiteral("statusID ") + named));
  QVERIFY(!capture.of(QtWarningMsg).isEmpty());
  QVERIFY(roads_->waitForLog("warning: card sale answered with statusID " + named.toStdString()));
  QCOMPARE(runTask(roadsRoot().cardSale().book(roadPayment(), std::string("signed"))),
           std::optional<bool>(true));
  QCOMPARE(roads_->local.invoices().size(), std::size_t(1));
}

// An approval that names no amount is booked with what the kiosk asked the terminal for.
void RoadFaultsTest::approvalWithoutAmount_data() {
  QTest::addColumn<bool>("nullAmount");
  QTest::addColumn<double>("tip");
  QTest::newRow("absent, no tip") << false << 0.0;
  QTest::newRow("null, with tip") << true << 1.5;
}

void RoadFaultsTest::approvalWithoutAmount() {
  QFETCH(bool, nullAmount);
  QFETCH(double, tip);
  cart().inputTip(tip);
  Json answer = approvalWithSecrets();
  for (const char* key : {"totalAmount", "tipAmount", "saleAmount"})
    if (nullAmount)
      answer[key] = nullptr;
    else
      answer.erase(key);
  roads_->payment.server().answer("POST", "/api/pax/pay", FakeReply::json(answer));
  LogCapture capture;
  const auto result = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(result && result->success);
  const auto tx = roadPayment()->creditCardTransaction;
  QVERIFY(tx && tx->totalAmount);
  QCOMPARE_EXACT(*tx->totalAmount, 10.83 + tip);
  QCOMPARE_EXACT(tx->tipAmount.value_or(-1), tip);
  // The warning names the transaction (its terminal number), without its card data.
  const QStringList warnings = capture.of(QtWarningMsg);
  QVERIFY(!warnings.isEmpty());
  QVERIFY2(warnings.join(u'\n').contains(QStringLiteral("refNum: 77")),
           qPrintable(warnings.join(u'\n')));
  QVERIFY(roads_->waitForLog("warning: card approval without an amount"));
  QCOMPARE(runTask(roadsRoot().cardSale().book(roadPayment(), std::string("signed"))),
           std::optional<bool>(true));
  QCOMPARE(roads_->local.invoices().size(), std::size_t(1));
  const Json& paid = roads_->local.invoices().front()["invoices"][0]["paymentList"][0];
  QVERIFY(qAbs(paid["paidAmt"].get<double>() - (10.83 + tip)) < 0.005);
  for (const std::string& text : allLogText(capture))
    for (const std::string& secret : {kCard, kEmail, kAuth})
      QVERIFY2(text.find(secret) == std::string::npos, text.c_str());
}

// The cart cleared while the terminal runs the sale: the approval is logged at error level with
// its redacted transaction, so staff can reconcile it.
void RoadFaultsTest::approvalForClearedOrder_data() {
  QTest::addColumn<bool>("newOrder");
  QTest::newRow("cleared") << false;
  QTest::newRow("next order started") << true;
}

void RoadFaultsTest::approvalForClearedOrder() {
  QFETCH(bool, newOrder);
  FakeReply late = FakeReply::json(approvalWithSecrets());
  late.delayMs = 5000;
  roads_->payment.server().answer("POST", "/api/pax/pay", late);
  TaskRun run(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(spinUntil([&] { return !roads_->payment.server().requests().empty(); }));
  cart().clearCart();
  if (newOrder) freshOrder();
  QVERIFY(roads_->drive(run, clock_));
  QVERIFY(roads_->waitForLog("card sale approved after the order was left: "));
  std::string line;
  for (const auto& l : roads_->local.logLines())
    if (l.message.is_string() && l.message.get<std::string>().rfind(
                                     "card sale approved after the order was left: ", 0) == 0) {
      QCOMPARE(l.level, QStringLiteral("error"));
      line = l.message.get<std::string>();
    }
  QVERIFY(line.find("refNum: 77") != std::string::npos);
  QVERIFY(line.find("****1111") != std::string::npos);
  for (const std::string& secret : {kCard, kEmail, kAuth})
    QVERIFY2(line.find(secret) == std::string::npos, line.c_str());
}

// Before the sale request goes out, the journal holds the sale's entry ("sent", with the ref,
// order, amount and tip sent); the outcome settles it: a readable approval turns it into the
// approved entry, a readable decline, cancel or "cannot reach" removes it, and every other
// outcome keeps it as "outcome unknown" with a staff line of its own. A journal that cannot be
// written sends no sale.
void RoadFaultsTest::cardSaleWrittenAhead_data() {
  QTest::addColumn<FakeReply>("answer");
  QTest::addColumn<bool>("unwritable");
  QTest::addColumn<QString>("state");  // the entry after the outcome; empty: none
  const QString approved = "approved", unknown = "outcome unknown";
  Json duplicate = approvalWithSecrets();
  duplicate["statusID"] = 3;
  FakeReply slow = FakeReply::json(approvalWithSecrets());
  slow.delayMs = 130000;  // beyond the sale's receive time-out
  FakeReply cut = FakeReply::json(approvalWithSecrets());
  cut.halfBody = true;
  QTest::newRow("approved") << FakeReply::json(approvalWithSecrets()) << false << approved;
  QTest::newRow("repeated sale") << FakeReply::json(duplicate) << false << approved;
  QTest::newRow("declined") << FakeReply::json({{"message", "DECLINED"}}, 400) << false
                            << QString();
  QTest::newRow("cancelled") << FakeReply::json({{"message", "ABORTED"}}, 400) << false
                             << QString();
  QTest::newRow("cannot reach the terminal")
      << FakeReply::json({{"message", "POSLINK COMMUNICATION ERROR: CONNECT ERROR"}}, 400) << false
      << QString();
  QTest::newRow("time-out after sending") << slow << false << unknown;
  QTest::newRow("approval cut short") << cut << false << unknown;
  QTest::newRow("connection closed") << *faultReply(FakeFault::Drop) << false << unknown;
  QTest::newRow("answer beyond the bound")
      << *faultReply(FakeFault::HugeLength) << false << unknown;
  QTest::newRow("200, empty body") << FakeReply::text(QByteArray()) << false << unknown;
  QTest::newRow("200, not JSON") << *faultReply(FakeFault::Garbage) << false << unknown;
  QTest::newRow("server error") << *faultReply(FakeFault::ServerError) << false << unknown;
  QTest::newRow("journal cannot be written")
      << FakeReply::json(approvalWithSecrets()) << true << QString();
}

void RoadFaultsTest::cardSaleWrittenAhead() {
  QFETCH(FakeReply, answer);
  QFETCH(bool, unwritable);
  QFETCH(QString, state);
  const QString file = roadsRoot().journal().path();
  QFile::remove(file);
  const auto cleanUp = qScopeGuard([&] {
    QDir(file).removeRecursively();
    QFile::remove(file);
  });
  if (unwritable) QVERIFY(QDir().mkpath(file));  // a folder where the file should be
  // The log is down: what the outcome leaves stays on disk.
  if (!unwritable) roads_->local.setFault(FakeLocalServer::Route::Log, FakeFault::Drop);
  roads_->payment.server().answer("POST", "/api/pax/pay", answer);
  std::optional<Json> atSend;  // the journal as the sale request arrives
  QObject::connect(&roads_->payment.server(), &FakeServer::requestReceived,
                   &roads_->payment.server(),
                   [&] { atSend.emplace(roadsRoot().journal().entries()); });
  TaskRun run(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(roads_->drive(run, clock_));
  QVERIFY(run.value());
  QCOMPARE(run.value()->success, state == "approved");
  const std::string ref = cart().order()->id->substr(0, 16);

  if (unwritable) {
    QVERIFY(!atSend);
    QVERIFY(roads_->payment.server().requests().empty());
    QVERIFY(roads_->waitForLog("card sale not sent: "));
    QDir(file).removeRecursively();
    QVERIFY(roadsRoot().journal().entries().empty());
    return;
  }
  QVERIFY(atSend);
  const Json sent = roads_->payment.server().requests().back().json();
  QCOMPARE(atSend->size(), std::size_t(1));
  const Json& ahead = atSend->front();
  QCOMPARE_JSON(ahead["state"], Json("sent"));
  QCOMPARE_JSON(ahead["eCRRefNum"], sent["eCRRefNum"]);
  QCOMPARE_JSON(ahead["eCRRefNum"], Json(ref));
  QCOMPARE_JSON(ahead["orderId"], Json(*cart().order()->id));
  QCOMPARE_JSON(ahead["orderSeqNum"], Json("1001"));
  QCOMPARE_JSON(ahead["amount"], sent["amount"]);
  QCOMPARE_JSON(ahead["tip"], sent["tip"]);
  QVERIFY(ahead["moment"].is_string() && !ahead["moment"].get<std::string>().empty());

  roads_->settle();
  const Json entries = roadsRoot().journal().entries();
  if (state.isEmpty()) {
    QVERIFY2(entries.empty(), entries.dump().c_str());
    QCOMPARE(roads_->logCount("card sale with unknown outcome: "), 0);
    return;
  }
  QCOMPARE(entries.size(), std::size_t(1));
  QCOMPARE_JSON(entries[0]["state"], Json(state.toStdString()));
  QCOMPARE_JSON(entries[0]["eCRRefNum"], Json(ref));
  roads_->local.setFault(FakeLocalServer::Route::Log, FakeFault::None);
  if (state == "approved") {
    QVERIFY(entries[0]["transaction"].dump().find("****1111") != std::string::npos);
    // Held while the sale waits for its signature: no line; the booking removes it.
    roadsRoot().journal().start();
    roads_->settle();
    QCOMPARE(roads_->logCount(UnbookedJournal::linePrefix), 0);
    TaskRun booking(roadsRoot().cardSale().book(roadPayment(), std::string("signed")));
    QVERIFY(roads_->drive(booking, clock_));
    QCOMPARE(booking.value(), std::optional<bool>(true));
    QVERIFY(!QFile::exists(file));
    return;
  }
  QCOMPARE_JSON(entries[0]["amount"], ahead["amount"]);
  roadsRoot().journal().start();
  QVERIFY(roads_->waitForLog("card sale with unknown outcome: check the terminal for ref " + ref +
                             " order 1001 amount 10.83 tip 0.00 total 10.83"));
  QVERIFY(spinUntil([&] { return !QFile::exists(file); }));
  QCOMPARE(roads_->logCount("card sale with unknown outcome: "), 1);
}

// A sale request that failed before its first byte went out never reached the terminal: its
// entry goes (an earlier attempt's entry of the same ref comes back), staff get no line, and the
// customer is told something went wrong and may try again.
void RoadFaultsTest::cardSaleNotSent_data() {
  QTest::addColumn<FakeConnectFault>("fault");
  QTest::addColumn<bool>("afterUnknown");  // an earlier attempt's outcome is unknown
  QTest::newRow("connection refused") << FakeConnectFault::Refused << false;
  QTest::newRow("host not found") << FakeConnectFault::HostNotFound << false;
  QTest::newRow("connect time-out") << FakeConnectFault::Timeout << false;
  QTest::newRow("TLS handshake refused") << FakeConnectFault::TlsRefused << false;
  QTest::newRow("connection refused after an unknown outcome") << FakeConnectFault::Refused << true;
}

void RoadFaultsTest::cardSaleNotSent() {
  QFETCH(FakeConnectFault, fault);
  QFETCH(bool, afterUnknown);
  const QString file = roadsRoot().journal().path();
  QFile::remove(file);
  const auto cleanUp = qScopeGuard([&] {
    roads_->payment.server().setConnectFault(FakeConnectFault::None);
    QFile::remove(file);
  });
  FakeServer& payment = roads_->payment.server();
  if (afterUnknown) {
    payment.answer("POST", "/api/pax/pay", *faultReply(FakeFault::Drop));
    const auto first = runTask(roadsRoot().cardSale().attempt(roadPayment()));
    QVERIFY(first && !first->success);
    QVERIFY(roads_->waitForLog(UnbookedJournal::unknownOutcomePrefix));
  }
  payment.clearRequests();
  payment.setConnectFault(fault);
  TaskRun run(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(roads_->drive(run, clock_));
  QVERIFY(run.value());
  QVERIFY(!run.value()->success);
  QVERIFY(!run.value()->unsettled);  // the customer may try again
  QCOMPARE(run.value()->message.value_or(QString()),
           roadsRoot().translations().translate(QStringLiteral("ccProcessing.somthingWrong")));
  QVERIFY(payment.requests().empty());
  roads_->settle();
  roadsRoot().journal().start();
  roads_->settle();
  const Json entries = roadsRoot().journal().entries();
  QCOMPARE(roads_->logCount(UnbookedJournal::unknownOutcomePrefix), afterUnknown ? 1 : 0);
  QCOMPARE(roads_->logCount(UnbookedJournal::linePrefix), 0);
  if (!afterUnknown) {
    QVERIFY2(entries.empty(), entries.dump().c_str());
    QVERIFY(!QFile::exists(file));
  }
  // The terminal comes within reach: the next attempt goes out under the same ref.
  payment.setConnectFault(FakeConnectFault::None);
  payment.answer("POST", "/api/pax/pay", FakeReply::json(approvalWithSecrets()));
  const auto again = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(again && again->success);
  QCOMPARE(posts(payment, "/api/pax/pay").size(), std::size_t(1));
  QCOMPARE_JSON(roadsRoot().journal().entries().at(0)["state"], Json("approved"));
  TaskRun booking(roadsRoot().cardSale().book(roadPayment(), std::string("signed")));
  QVERIFY(roads_->drive(booking, clock_));
  QCOMPARE(booking.value(), std::optional<bool>(true));
}

// The customer tries again after an attempt whose outcome is unknown; the terminal knows the sale
// by its ref. An approval or a repeated sale replaces the entry (one per payment); a decline
// leaves the earlier attempt's unknown outcome in place.
void RoadFaultsTest::cardSaleRepeatedAfterUnknown_data() {
  QTest::addColumn<FakeReply>("repeat");
  QTest::addColumn<QString>("state");
  Json duplicate = approvalWithSecrets();
  duplicate["statusID"] = 3;
  QTest::newRow("approved") << FakeReply::json(approvalWithSecrets()) << "approved";
  QTest::newRow("repeated sale") << FakeReply::json(duplicate) << "approved";
  QTest::newRow("declined") << FakeReply::json({{"message", "DECLINED"}}, 400) << "outcome unknown";
}

void RoadFaultsTest::cardSaleRepeatedAfterUnknown() {
  QFETCH(FakeReply, repeat);
  QFETCH(QString, state);
  const QString file = roadsRoot().journal().path();
  QFile::remove(file);
  const auto cleanUp = qScopeGuard([&] { QFile::remove(file); });
  roads_->local.setFault(FakeLocalServer::Route::Log, FakeFault::Drop);
  roads_->payment.server().answer("POST", "/api/pax/pay", *faultReply(FakeFault::Drop));
  const auto first = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(first && !first->success);
  roads_->payment.server().answer("POST", "/api/pax/pay", repeat);
  const auto second = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(second);
  QCOMPARE(second->success, state == "approved");
  const auto sales = posts(roads_->payment.server(), "/api/pax/pay");
  QCOMPARE(sales.size(), std::size_t(2));
  QCOMPARE_JSON(sales[1].json()["eCRRefNum"], sales[0].json()["eCRRefNum"]);
  roads_->settle();
  const Json entries = roadsRoot().journal().entries();
  QCOMPARE(entries.size(), std::size_t(1));
  QCOMPARE_JSON(entries[0]["state"], Json(state.toStdString()));
  QCOMPARE_JSON(entries[0]["eCRRefNum"], sales[0].json()["eCRRefNum"]);
  roads_->local.setFault(FakeLocalServer::Route::Log, FakeFault::None);
  if (state == "approved") {
    TaskRun booking(roadsRoot().cardSale().book(roadPayment(), std::string("signed")));
    QVERIFY(roads_->drive(booking, clock_));
    QCOMPARE(booking.value(), std::optional<bool>(true));
    QVERIFY(!QFile::exists(file));
  }
}

// A journal left by a run that ended while a sale was sent: at start its outcome is unknown, and
// staff get the line of an unknown outcome.
void RoadFaultsTest::saleSentAtStart_data() {
  QTest::addColumn<bool>("logDown");
  QTest::newRow("log up") << false;
  QTest::newRow("log down") << true;
}

void RoadFaultsTest::saleSentAtStart() {
  QFETCH(bool, logDown);
  const QString file = roadsRoot().journal().path();
  const auto cleanUp = qScopeGuard([&] { QFile::remove(file); });
  {
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(
        R"([{"state":"sent","eCRRefNum":"abcdef0123456789","orderId":"abcdef0123456789-x",)"
        R"("orderSeqNum":"1042","amount":12.5,"tip":1.0,"moment":"2026-01-01T12:00:00.000Z"}])");
  }
  if (logDown) roads_->local.setFault(FakeLocalServer::Route::Log, FakeFault::Drop);
  roadsRoot().journal().start();
  roads_->settle();
  if (logDown) {
    const Json entries = roadsRoot().journal().entries();
    QCOMPARE(entries.size(), std::size_t(1));
    QCOMPARE_JSON(entries[0]["state"], Json("outcome unknown"));
    QCOMPARE_JSON(entries[0]["orderSeqNum"], Json("1042"));
    roads_->local.setFault(FakeLocalServer::Route::Log, FakeFault::None);
    roadsRoot().journal().start();
  }
  // The amount and tip the terminal was asked for, and their total as it shows it.
  QVERIFY(roads_->waitForLog(
      "card sale with unknown outcome: check the terminal for ref abcdef0123456789 order 1042 "
      "amount 12.50 tip 1.00 total 13.50"));
  QVERIFY(spinUntil([&] { return !QFile::exists(file); }));
  QCOMPARE(roads_->logCount(UnbookedJournal::linePrefix), 0);
}

// A sale the terminal approves after the order was left is money taken that no screen books: it
// goes to the journal with its order and transaction, as a sale whose booking failed, and its
// line reaches staff once the local server takes it; a log route that is down loses nothing.
void RoadFaultsTest::lateApprovalIsJournaled_data() {
  QTest::addColumn<bool>("newOrder");
  QTest::addColumn<bool>("serverDown");
  QTest::addColumn<int>("sales");
  QTest::newRow("cleared") << false << false << 1;
  QTest::newRow("next order started") << true << false << 1;
  QTest::newRow("cleared, local server down") << false << true << 1;
  QTest::newRow("two orders left, local server down") << true << true << 2;
}

void RoadFaultsTest::lateApprovalIsJournaled() {
  QFETCH(bool, newOrder);
  QFETCH(bool, serverDown);
  QFETCH(int, sales);
  const QString file = roadsRoot().journal().path();
  QFile::remove(file);
  const auto removeJournal = qScopeGuard([&] { QFile::remove(file); });
  std::vector<std::string> seqNums;
  for (int sale = 0; sale < sales; ++sale) {
    roads_->local.setFaultEverywhere(FakeFault::None);
    FakeReply late = FakeReply::json(approvalWithSecrets());
    late.delayMs = 5000;
    roads_->payment.server().answer("POST", "/api/pax/pay", late);
    TaskRun run(roadsRoot().cardSale().attempt(roadPayment()));
    QVERIFY(spinUntil([&] { return int(roads_->payment.server().requests().size()) > sale; }));
    seqNums.push_back(cart().order()->seqNum.value_or(""));
    cart().clearCart();
    if (newOrder) freshOrder();
    if (serverDown) roads_->local.setFaultEverywhere(FakeFault::Drop);
    QVERIFY(roads_->drive(run, clock_));
    if (!newOrder) freshOrder();
  }
  roads_->settle();
  if (serverDown) {
    // The last sale's entry at least waits on disk (an earlier one may have gone out while the
    // server was up for the next order).
    const Json entries = roadsRoot().journal().entries();
    QVERIFY(!entries.empty());
    QCOMPARE(int(entries.size()) + roads_->logCount(UnbookedJournal::linePrefix), sales);
    for (std::size_t kept = 0; kept < entries.size(); ++kept) {
      const Json& entry = entries[kept];
      const int sale = sales - int(entries.size()) + int(kept);
      std::vector<std::string> keys;
      for (const auto& [k, v] : entry.items()) keys.push_back(k);
      QCOMPARE(keys, (std::vector<std::string>{"invoiceId", "orderSeqNum", "transaction", "amount",
                                               "tip", "moment", "state", "eCRRefNum", "orderId"}));
      QVERIFY(entry["invoiceId"].is_null());  // no invoice was built for it
      QCOMPARE_JSON(entry["state"], Json("approved"));
      QCOMPARE_JSON(entry["orderSeqNum"], Json(seqNums[sale]));
      QVERIFY(entry["transaction"].dump().find("****1111") != std::string::npos);
      QVERIFY(qAbs(entry["amount"].get<double>() - 10.83) < 0.005);
    }
    const QByteArray kept = [&] {
      QFile read(file);
      return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }();
    for (const std::string& secret : {kCard, kEmail, kAuth})
      QVERIFY2(!kept.contains(QByteArray::fromStdString(secret)), kept.constData());
    roads_->local.setFaultEverywhere(FakeFault::None);
    roadsRoot().journal().start();
  }
  QVERIFY(roads_->waitForLog(UnbookedJournal::linePrefix, sales));
  QVERIFY(spinUntil([&] { return !QFile::exists(file); }));
  int lines = 0;
  for (const auto& text : roads_->logTexts()) {
    if (text.rfind(UnbookedJournal::linePrefix, 0) != 0) continue;
    QVERIFY2(text.find(seqNums[lines]) != std::string::npos, text.c_str());
    QVERIFY2(text.find("refNum: 77") != std::string::npos, text.c_str());
    ++lines;
  }
  QCOMPARE(lines, sales);
  QCOMPARE(int(posts(roads_->local.server(), "/api/invoices").size()), 0);
}

// Two filings of one order that overlap (a double tap on cash, or another road meanwhile) wait
// for the one in flight: one POST, one outcome.
void RoadFaultsTest::overlappingFilingsShareOnePost_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::addColumn<bool>("refused");
  QTest::newRow("cash, cash") << "cash"
                              << "cash" << false;
  QTest::newRow("cash, alipay") << "cash"
                                << "alipay" << false;
  QTest::newRow("card, cash") << "card"
                              << "cash" << false;
  QTest::newRow("cash, cash, refused") << "cash"
                                       << "cash" << true;
}

void RoadFaultsTest::overlappingFilingsShareOnePost() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(bool, refused);
  if (refused) {
    FakeReply error = FakeReply::json({{"message", "down"}}, 500);
    error.delayMs = 3000;
    roads_->local.server().answer("POST", "/api/Orders", error);
  } else {
    roads_->local.setSlowDelayMs(3000);
    roads_->local.setFault(FakeLocalServer::Route::CreateOrder, FakeFault::Slow);
  }
  const auto road = [&](const QString& name) -> QCoro::Task<bool> {
    if (name == "cash") return checkout().doCashPayment(roadPayment());
    if (name == "alipay") return checkout().doAlipay(roadPayment());
    return [](CardSale& sale) -> QCoro::Task<bool> {
      co_return (co_await sale.attempt(roadPayment())).success;
    }(roadsRoot().cardSale());
  };
  TaskRun one(road(first));
  QVERIFY(spinUntil([&] { return !posts(roads_->local.server(), "/api/Orders").empty(); }));
  TaskRun two(road(second));
  QVERIFY(roads_->drive(one, clock_));
  QVERIFY(roads_->drive(two, clock_));
  QCOMPARE(posts(roads_->local.server(), "/api/Orders").size(), std::size_t(1));
  QVERIFY(ServerRoads::to(roads_->local.requests(), "PUT",
                          QString::fromStdString("/api/Orders/" + *cart().order()->id))
              .empty());
  QCOMPARE(one.value(), std::optional<bool>(!refused));
  QCOMPARE(two.value(), std::optional<bool>(!refused));
  QCOMPARE(*cart().order()->seqNum, std::string(refused ? "0" : "1001"));
}

// However often an approved card sale is completed (the signature screen, the watchdog meanwhile,
// a repeat after both answers were lost), it is booked under one invoice id.
void RoadFaultsTest::oneBookingPerCardSale_data() {
  QTest::addColumn<QString>("case_");
  QTest::addColumn<int>("postCount");
  QTest::addColumn<bool>("firstAnswer");
  QTest::newRow("watchdog while the signature books") << "overlap" << 1 << true;
  QTest::newRow("repeat after booked") << "after" << 1 << true;
  QTest::newRow("repeat after both answers lost") << "lost" << 3 << false;
  // The log is down too: the sale waits in the journal, and leaves it once booked.
  QTest::newRow("repeat after both answers lost, log down") << "lost, log down" << 3 << false;
}

void RoadFaultsTest::oneBookingPerCardSale() {
  QFETCH(QString, case_);
  QFETCH(int, postCount);
  QFETCH(bool, firstAnswer);
  const auto paid = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(paid && paid->success);
  if (case_ == "overlap") {
    roads_->local.setSlowDelayMs(3000);
    roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault::Slow);
  } else if (case_.startsWith("lost")) {
    roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault::Silent);
    if (case_.endsWith("log down"))
      roads_->local.setFault(FakeLocalServer::Route::Log, FakeFault::Drop);
  }
  TaskRun signature(roadsRoot().cardSale().book(roadPayment(), std::string("signed")));
  if (case_ == "overlap") {
    QVERIFY(spinUntil([&] { return !posts(roads_->local.server(), "/api/invoices").empty(); }));
    TaskRun watchdog(roadsRoot().cardSale().book(roadPayment(), std::string()));
    QVERIFY(roads_->drive(signature, clock_));
    QVERIFY(roads_->drive(watchdog, clock_));
    QCOMPARE(watchdog.value(), std::optional<bool>(true));
  } else {
    QVERIFY(roads_->drive(signature, clock_));
    if (case_.endsWith("log down"))
      QCOMPARE(roadsRoot().journal().entries().size(), std::size_t(1));
    roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault::None);
    TaskRun repeat(roadsRoot().cardSale().book(roadPayment(), std::string()));
    QVERIFY(roads_->drive(repeat, clock_));
    QCOMPARE(repeat.value(), std::optional<bool>(true));
  }
  QCOMPARE(signature.value(), std::optional<bool>(firstAnswer));
  const auto sent = posts(roads_->local.server(), "/api/invoices");
  QCOMPARE(int(sent.size()), postCount);
  for (const auto& post : sent) QCOMPARE(post.body, sent.front().body);
  QCOMPARE_JSON(sent.front().json()["invoices"][0]["id"], Json(*roadPayment()->invoice->id));
  QCOMPARE(roads_->local.invoices().size(), std::size_t(1));
  // Booked after all: nothing left to reconcile.
  QVERIFY(!QFile::exists(roadsRoot().journal().path()));
}

// An inquiry that fails ends the pending QR payment with one cancel, as the 60 s limit does; so
// does an inquiry answer that names no code, which says nothing of the payment.
void RoadFaultsTest::failedInquiryCancelsOnce_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("drop");
  QTest::addColumn<bool>("silent");
  QTest::addColumn<bool>("cancelFails");
  QTest::addColumn<QByteArray>("answer");  // JSON answered instead of a text; then no error
  QTest::newRow("server error") << 500 << false << false << false << QByteArray();
  QTest::newRow("dropped") << 200 << true << false << false << QByteArray();
  QTest::newRow("not an object") << 200 << false << false << false << QByteArray();
  QTest::newRow("never answered") << 200 << false << true << false << QByteArray();
  QTest::newRow("server error, cancel fails too") << 500 << false << false << true << QByteArray();
  QTest::newRow("empty object") << 200 << false << false << false << QByteArray("{}");
  QTest::newRow("empty code") << 200 << false << false << false
                              << QByteArray(R"({"code":"","result":"","error_message":""})");
  QTest::newRow("only a message") << 200 << false << false << false
                                  << QByteArray(R"({"message":"ok"})");
  QTest::newRow("only a transaction")
      << 200 << false << false << false << QByteArray(R"({"transaction_id":"t-1"})");
  QTest::newRow("empty object, cancel fails") << 200 << false << false << true << QByteArray("{}");
}

void RoadFaultsTest::failedInquiryCancelsOnce() {
  QFETCH(int, status);
  QFETCH(bool, drop);
  QFETCH(bool, silent);
  QFETCH(bool, cancelFails);
  QFETCH(QByteArray, answer);
  roads_->qr.setMode(FakeQrProxy::Mode::PendingForever);
  QCOMPARE(runTask(checkout().doAlipay(roadPayment())), std::optional<bool>(true));
  FakeReply reply = answer.isEmpty() ? FakeReply::text("not json", status)
                                     : FakeReply::json(Json::parse(answer.toStdString()), status);
  reply.drop = drop;
  reply.silent = silent;
  roads_->qr.server().answer("POST", "/inquiry", reply);
  if (cancelFails)
    roads_->qr.server().answer("POST", "/cancel", FakeReply::json({{"message", "down"}}, 500));
  TaskRun run(checkout().proccessingCitconPayment(roadPayment(), QStringLiteral("288800001111")));
  QVERIFY(roads_->drive(run, clock_));
  if (answer.isEmpty())
    QVERIFY(run.error());
  else
    QVERIFY(run.value() && !run.value()->success);
  const auto inquiries = posts(roads_->qr.server(), "/inquiry");
  QCOMPARE(inquiries.size(), std::size_t(1));
  const auto cancels = posts(roads_->qr.server(), "/cancel");
  QCOMPARE(cancels.size(), std::size_t(1));
  QCOMPARE_JSON(cancels.front().json(), inquiries.front().json());
  roads_->settle();
  QVERIFY(roads_->local.invoices().empty());
  QCOMPARE(*cart().order()->orderStatus, std::int64_t(1));
}

// An approved sale whose invoice cannot be booked while the local server is down is kept in the
// journal beside the settings, redacted and owner-only, until its line is taken: after the next
// successful request, or at the next start.
void RoadFaultsTest::unbookedSaleJournal_data() {
  QTest::addColumn<bool>("qr");
  QTest::addColumn<int>("fault");
  QTest::addColumn<bool>("atStart");
  QTest::newRow("card, server gone, next request") << false << int(FakeFault::Drop) << false;
  QTest::newRow("card, server errors, next request")
      << false << int(FakeFault::ServerError) << false;
  QTest::newRow("card, server gone, restart") << false << int(FakeFault::Drop) << true;
  QTest::newRow("qr, server gone, next request") << true << int(FakeFault::Drop) << false;
}

void RoadFaultsTest::unbookedSaleJournal() {
  QFETCH(bool, qr);
  QFETCH(int, fault);
  QFETCH(bool, atStart);
  const QString file = roadsRoot().journal().path();
  QCOMPARE(QFileInfo(file).absolutePath(),
           QFileInfo(dir_.filePath("settings.json")).absolutePath());
  QFile::remove(file);
  if (qr) {
    QCOMPARE(runTask(checkout().doAlipay(roadPayment())), std::optional<bool>(true));
  } else {
    roads_->payment.server().answer("POST", "/api/pax/pay", FakeReply::json(approvalWithSecrets()));
    const auto paid = runTask(roadsRoot().cardSale().attempt(roadPayment()));
    QVERIFY(paid && paid->success);
  }
  // The local server goes down, log included.
  roads_->local.setFaultEverywhere(FakeFault(fault));
  if (qr) {
    const auto paid =
        runTask(checkout().proccessingCitconPayment(roadPayment(), QStringLiteral("2888")));
    QVERIFY(paid && paid->success);
    // The booking runs in the background, with its retry on the clock.
    for (int step = 0; step < 100 && !QFile::exists(file); ++step) {
      roads_->settle();
      clock_.advance(1000);
    }
  } else {
    TaskRun booking(roadsRoot().cardSale().book(roadPayment(), std::string("SIGNATURE-SECRET")));
    QVERIFY(roads_->drive(booking, clock_));
    QCOMPARE(booking.value(), std::optional<bool>(false));
  }
  roads_->settle();
  QCOMPARE(roads_->logCount(UnbookedJournal::linePrefix), 0);
  QVERIFY(QFile::exists(file));
  QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser),
           QFile::ReadOwner | QFile::WriteOwner);
  QFile read(file);
  QVERIFY(read.open(QIODevice::ReadOnly));
  const QByteArray kept = read.readAll();
  for (const std::string& secret :
       {kCard, kEmail, kAuth, std::string("SIGNATURE-SECRET"), std::string("1230")})
    QVERIFY2(!kept.contains(QByteArray::fromStdString(secret)), kept.constData());
  const Json entries = roadsRoot().journal().entries();
  QCOMPARE(entries.size(), std::size_t(1));
  std::vector<std::string> keys;
  for (const auto& [k, v] : entries[0].items()) keys.push_back(k);
  std::vector<std::string> expected{"invoiceId", "orderSeqNum", "transaction",
                                    "amount",    "tip",         "moment"};
  // A card sale's entry names its state and the ref and order the terminal knows it by.
  if (!qr) expected.insert(expected.end(), {"state", "eCRRefNum", "orderId"});
  QCOMPARE(keys, expected);
  QCOMPARE_JSON(entries[0]["invoiceId"], Json(*roadPayment()->invoice->id));
  QCOMPARE_JSON(entries[0]["orderSeqNum"], Json("1001"));

  // The server is back.
  roads_->local.setFaultEverywhere(FakeFault::None);
  if (atStart)
    roadsRoot().journal().start();
  else
    QCOMPARE(runTask(checkout().doCashPayment(roadPayment())), std::optional<bool>(true));
  QVERIFY(roads_->waitForLog(UnbookedJournal::linePrefix));
  QVERIFY(spinUntil([&] { return !QFile::exists(file); }));
  // Taken once: later answers post nothing more.
  QCOMPARE(runTask(checkout().doCashPayment(roadPayment())), std::optional<bool>(true));
  roadsRoot().journal().start();
  roads_->settle();
  QCOMPARE(roads_->logCount(UnbookedJournal::linePrefix), 1);
  std::string line;
  for (const auto& text : roads_->logTexts())
    if (text.rfind(UnbookedJournal::linePrefix, 0) == 0) line = text;
  QVERIFY(line.find(entries[0]["invoiceId"].get<std::string>()) != std::string::npos);
  for (const std::string& secret : {kCard, kEmail, kAuth, std::string("SIGNATURE-SECRET")})
    QVERIFY2(line.find(secret) == std::string::npos, line.c_str());
}

// With card payment on and no terminal type, a sale fails at once on the card error road: no
// request (neither the order nor the sale), a line for staff that names the setting.
void RoadFaultsTest::cardSaleWithoutTerminalType_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("model");
  QTest::newRow("empty") << ""
                         << "a920";
  QTest::newRow("blanks") << "  "
                          << "a920";
  QTest::newRow("empty, sp30 terminal") << ""
                                        << "sp30";
}

void RoadFaultsTest::cardSaleWithoutTerminalType() {
  QFETCH(QString, type);
  QFETCH(QString, model);
  SpUtil::putString("ccTerminalType", type.toStdString());
  SpUtil::putString("terminalModel", model.toStdString());
  TaskRun run(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(roads_->drive(run, clock_));
  QVERIFY(run.value());
  QVERIFY(!run.value()->success);
  QCOMPARE(run.value()->message.value_or(QString()),
           roadsRoot().translations().translate(QStringLiteral("ccProcessing.somthingWrong")));
  QVERIFY(roads_->payment.server().requests().empty());
  QVERIFY(posts(roads_->local.server(), "/api/Orders").empty());
  QVERIFY(roads_->waitForLog("payment API: no card terminal type set"));
  std::string line;
  for (const auto& l : roads_->local.logLines())
    if (l.message.is_string() &&
        l.message.get<std::string>().rfind("payment API: no card", 0) == 0) {
      QCOMPARE(l.level, QStringLiteral("error"));
      line = l.message.get<std::string>();
    }
  QVERIFY2(line.find("\"ccTerminalType\"") != std::string::npos, line.c_str());
  QCOMPARE(*cart().order()->seqNum, std::string("0"));
}

// An approved sale that the cart drops before anyone booked it (the new-order button while the
// terminal approved, any clear, a next order started in its place) is booked first without a
// signature; when that fails it is kept in the unbooked-sales journal, whose line reaches staff.
void RoadFaultsTest::approvedSaleBookedBeforeClear_data() {
  QTest::addColumn<int>("fault");
  QTest::addColumn<bool>("newOrder");
  QTest::addColumn<bool>("cleared");  // else the next order replaces it without a clear
  QTest::newRow("invoice taken") << int(FakeFault::None) << false << true;
  QTest::newRow("invoice taken, next order started") << int(FakeFault::None) << true << true;
  QTest::newRow("invoice taken, replaced by the next order")
      << int(FakeFault::None) << true << false;
  QTest::newRow("invoice post dropped") << int(FakeFault::Drop) << false << true;
  QTest::newRow("invoice server error") << int(FakeFault::ServerError) << false << true;
}

void RoadFaultsTest::approvedSaleBookedBeforeClear() {
  QFETCH(int, fault);
  QFETCH(bool, newOrder);
  QFETCH(bool, cleared);
  QFile::remove(roadsRoot().journal().path());
  roads_->payment.server().answer("POST", "/api/pax/pay", FakeReply::json(approvalWithSecrets()));
  const auto paid = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(paid && paid->success);
  const std::string seqNum = cart().order()->seqNum.value_or("");
  QVERIFY(seqNum != "0");
  roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault(fault));
  if (cleared) cart().clearCart();
  if (newOrder) freshOrder();
  // The booking with its retry on the clock, to its end.
  for (int step = 0; step < 40; ++step) {
    roads_->settle();
    clock_.advance(1000);
  }
  roads_->settle();
  roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault::None);
  // The line says what became of the order: left, cleared or replaced.
  std::string left;
  for (const auto& text : roads_->logTexts())
    if (text.rfind("approved card sale booked without a signature", 0) == 0) left = text;
  QVERIFY2(left.size() > seqNum.size() &&
               left.compare(left.size() - seqNum.size(), seqNum.size(), seqNum) == 0,
           left.c_str());
  if (!cleared) QVERIFY2(left.find("cleared") == std::string::npos, left.c_str());
  const auto invoicePosts = posts(roads_->local.server(), "/api/invoices");
  QVERIFY(!invoicePosts.empty());
  QVERIFY(invoicePosts.size() <= 2);  // a post that failed is sent once more, unchanged
  const Json sent = invoicePosts.front().json();
  const Json& payment = sent["invoices"][0]["paymentList"][0];
  QCOMPARE_JSON(payment["paymentTypeID"], Json(3));
  QCOMPARE_JSON(payment["creditCardTransactions"][0]["signature"], Json(""));
  if (FakeFault(fault) == FakeFault::None) {
    QCOMPARE(roads_->local.invoices().size(), std::size_t(1));
    QCOMPARE(roads_->logCount(UnbookedJournal::linePrefix), 0);
  } else {
    QVERIFY(roads_->waitForLog(UnbookedJournal::linePrefix));
    std::string line;
    for (const auto& text : roads_->logTexts())
      if (text.rfind(UnbookedJournal::linePrefix, 0) == 0) line = text;
    QVERIFY2(line.find("orderSeqNum: " + seqNum + ",") != std::string::npos, line.c_str());
  }
  // Booked once: a later clear posts nothing more.
  const std::size_t before = posts(roads_->local.server(), "/api/invoices").size();
  if (cart().order()) cart().clearCart();
  roads_->settle();
  QCOMPARE(posts(roads_->local.server(), "/api/invoices").size(), before);
}

// An approved sale whose booking the local server did not take (refused, or never answered)
// reaches staff with the transaction as the invoice carried it (payment, invoice, staff, invoice
// type and number) and the moment it was not taken, not the moment of the sale.
void RoadFaultsTest::unbookedLineCarriesItsInvoice_data() {
  QTest::addColumn<FakeFault>("fault");
  QTest::newRow("refused") << FakeFault::ServerError;
  QTest::newRow("never answered") << FakeFault::Drop;
}

void RoadFaultsTest::unbookedLineCarriesItsInvoice() {
  QFETCH(FakeFault, fault);
  const QString file = roadsRoot().journal().path();
  QFile::remove(file);
  const auto cleanUp = qScopeGuard([&] {
    roads_->local.setFaultEverywhere(FakeFault::None);
    QFile::remove(file);
  });
  roads_->payment.server().answer("POST", "/api/pax/pay", FakeReply::json(approvalWithSecrets()));
  const auto paid = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(paid && paid->success);
  const std::string soldAt = roadsRoot().journal().entries().at(0)["moment"].get<std::string>();
  clock_.advance(90000);  // the customer signs a minute and a half later
  roads_->local.setFault(FakeLocalServer::Route::Invoice, fault);
  roads_->local.setFault(FakeLocalServer::Route::Log, FakeFault::Drop);
  TaskRun booking(roadsRoot().cardSale().book(roadPayment(), std::string("signed")));
  QVERIFY(roads_->drive(booking, clock_));
  QCOMPARE(booking.value(), std::optional<bool>(false));
  roads_->settle();

  const Json entries = roadsRoot().journal().entries();
  QCOMPARE(entries.size(), std::size_t(1));
  const Json& entry = entries[0];
  const InvoiceDtoInvoice& invoice = *roadPayment()->invoice;
  QCOMPARE_JSON(entry["invoiceId"], Json(*invoice.id));
  const auto invoicePosts = posts(roads_->local.server(), "/api/invoices");
  QVERIFY(!invoicePosts.empty());
  const Json posted =
      invoicePosts.back().json()["invoices"][0]["paymentList"][0]["creditCardTransactions"][0];
  const Json& transaction = entry["transaction"];
  for (const char* key : {"paymentId", "invoiceId", "staffId", "invoiceType", "invoiceNumber"}) {
    QVERIFY2(!posted[key].is_null(), key);
    QCOMPARE_JSON(transaction[key], posted[key]);
  }
  QCOMPARE_JSON(transaction["paymentId"], Json("3"));
  QCOMPARE_JSON(transaction["invoiceId"], Json(*invoice.id));
  QCOMPARE_JSON(transaction["invoiceNumber"], Json("1001"));
  QVERIFY(!transaction.contains("signature"));
  const std::string moment = entry["moment"].get<std::string>();
  QVERIFY2(moment > soldAt, (moment + " <= " + soldAt).c_str());
  QCOMPARE_JSON(entry["state"], Json("approved"));

  // The line as staff read it.
  roads_->local.setFault(FakeLocalServer::Route::Log, FakeFault::None);
  roadsRoot().journal().start();
  QVERIFY(roads_->waitForLog(UnbookedJournal::linePrefix));
  std::string line;
  for (const auto& text : roads_->logTexts())
    if (text.rfind(UnbookedJournal::linePrefix, 0) == 0) line = text;
  for (const std::string& part :
       std::vector<std::string>{"paymentId: 3", "invoiceNumber: 1001", "moment: " + moment})
    QVERIFY2(line.find(part) != std::string::npos, line.c_str());
  QCOMPARE(roads_->logCount(UnbookedJournal::linePrefix), 1);
}

// A journal that cannot be read is kept aside and a new one holds the next unbooked sale; one
// that can no longer be written (the disk failed after the approval) keeps the sale in memory and
// its line is posted all the same. Staff are told either way.
void RoadFaultsTest::journalUnreadableOrUnwritable_data() {
  QTest::addColumn<QByteArray>("content");  // what the journal's path holds; empty: a folder
  QTest::addColumn<bool>("logDown");        // the log is down too while the booking fails
  QTest::addColumn<QString>("staffLine");
  const QString unreadable = "the journal of unbooked sales could not be read; kept aside";
  const QString unwritable = "the journal of unbooked sales could not be written";
  QTest::newRow("cut short") << QByteArray(R"([{"invoiceId":"old","orderSeqNum":"99)") << false
                             << unreadable;
  QTest::newRow("not JSON") << QByteArray("not a journal") << false << unreadable;
  QTest::newRow("an object") << QByteArray(R"({"invoiceId":"old"})") << false << unreadable;
  QTest::newRow("cannot be written") << QByteArray() << false << unwritable;
  QTest::newRow("cannot be written, log down") << QByteArray() << true << unwritable;
}

void RoadFaultsTest::journalUnreadableOrUnwritable() {
  QFETCH(QByteArray, content);
  QFETCH(bool, logDown);
  QFETCH(QString, staffLine);
  const QString file = roadsRoot().journal().path();
  const QDir folder = QFileInfo(file).dir();
  QFile::remove(file);
  const auto cleanUp = qScopeGuard([&] {
    QDir(file).removeRecursively();
    QFile::remove(file);
    for (const QString& name : folder.entryList({"unbooked_sales.json.corrupt-*"}))
      QFile::remove(folder.filePath(name));
  });
  if (!content.isEmpty()) {
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
  }
  roads_->payment.server().answer("POST", "/api/pax/pay", FakeReply::json(approvalWithSecrets()));
  const auto paid = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(paid && paid->success);
  if (content.isEmpty()) {
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file));  // a folder where the file should be: every write fails
  }
  if (logDown)
    roads_->local.setFaultEverywhere(FakeFault::Drop);
  else
    roads_->local.setFault(FakeLocalServer::Route::Invoice, FakeFault::ServerError);
  TaskRun booking(roadsRoot().cardSale().book(roadPayment(), std::string("signed")));
  QVERIFY(roads_->drive(booking, clock_));
  QCOMPARE(booking.value(), std::optional<bool>(false));
  const std::string invoiceId = *roadPayment()->invoice->id;

  if (content.isEmpty()) {
    QVERIFY(QFileInfo(file).isDir());
  } else {
    // The old journal lies beside, byte for byte; the new one holds this sale alone.
    const QStringList aside = folder.entryList({"unbooked_sales.json.corrupt-*"});
    QCOMPARE(aside.size(), 1);
    QFile kept(folder.filePath(aside.front()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
    const Json entries = roadsRoot().journal().entries();
    QCOMPARE(entries.size(), std::size_t(1));
    QCOMPARE_JSON(entries[0]["invoiceId"], Json(invoiceId));
  }
  if (logDown) {
    roads_->settle();
    QCOMPARE(roads_->logCount(UnbookedJournal::linePrefix), 0);
    roads_->local.setFaultEverywhere(FakeFault::None);
    QCOMPARE(runTask(checkout().doCashPayment(roadPayment())), std::optional<bool>(true));
  }
  // The sale's line reaches staff, once.
  QVERIFY(roads_->waitForLog(UnbookedJournal::linePrefix));
  roads_->settle();
  QCOMPARE(roads_->logCount(UnbookedJournal::linePrefix), 1);
  std::string line;
  for (const auto& text : roads_->logTexts())
    if (text.rfind(UnbookedJournal::linePrefix, 0) == 0) line = text;
  QVERIFY2(line.find(invoiceId) != std::string::npos, line.c_str());
  if (!logDown) QVERIFY(roads_->waitForLog(staffLine.toStdString()));
  // Taken: nothing more is posted at the next answer or start.
  roadsRoot().journal().start();
  roads_->settle();
  QCOMPARE(roads_->logCount(UnbookedJournal::linePrefix), 1);
}

// The journal's lines in order, answered by the local server as the row says (scriptedLineAnswers).
// A line refused as such (400, 413, 415, 422) is kept aside for staff and the later lines still
// go; a line without an answer of its own (no connection, a time-out, a server error, a busy
// server, a route missing or closed: 401, 403, 404, 405) stops the run, and it and the later lines
// go the next time the server answers. At the next start the lines kept aside are posted again.
void RoadFaultsTest::journalLinesRefusedOrUnsent_data() {
  QTest::addColumn<QStringList>("answers");  // for the lines of "a", "b" and "c"
  QTest::addColumn<QStringList>("posts");    // the posts and their answers, in order
  QTest::addColumn<QStringList>("refused");  // kept aside
  QTest::newRow("400 first of three")
      << QStringList{"400", "ok", "ok"} << QStringList{"a 400", "b ok", "c ok"} << QStringList{"a"};
  QTest::newRow("400 in the middle")
      << QStringList{"ok", "400", "ok"} << QStringList{"a ok", "b 400", "c ok"} << QStringList{"b"};
  QTest::newRow("400 first, 422 last")
      << QStringList{"400", "ok", "422"} << QStringList{"a 400", "b ok", "c 422"}
      << QStringList{"a", "c"};
  QTest::newRow("413 first, 415 last")
      << QStringList{"413", "ok", "415"} << QStringList{"a 413", "b ok", "c 415"}
      << QStringList{"a", "c"};
  QTest::newRow("400 first, then no connection")
      << QStringList{"400", "drop", "ok"} << QStringList{"a 400", "b drop", "b ok", "c ok"}
      << QStringList{"a"};
  QTest::newRow("400 first, then a time-out")
      << QStringList{"400", "silent", "ok"} << QStringList{"a 400", "b silent", "b ok", "c ok"}
      << QStringList{"a"};
  QTest::newRow("400 first, then a server error")
      << QStringList{"400", "500", "ok"} << QStringList{"a 400", "b 500", "b ok", "c ok"}
      << QStringList{"a"};
  QTest::newRow("400 first, then a busy server")
      << QStringList{"400", "429", "ok"} << QStringList{"a 400", "b 429", "b ok", "c ok"}
      << QStringList{"a"};
  QTest::newRow("401 first: kept") << QStringList{"401", "ok", "ok"}
                                   << QStringList{"a 401", "a ok", "b ok", "c ok"} << QStringList{};
  QTest::newRow("403 in the middle: kept")
      << QStringList{"ok", "403", "ok"} << QStringList{"a ok", "b 403", "b ok", "c ok"}
      << QStringList{};
  QTest::newRow("404 first: kept") << QStringList{"404", "ok", "ok"}
                                   << QStringList{"a 404", "a ok", "b ok", "c ok"} << QStringList{};
  QTest::newRow("405 last: kept") << QStringList{"ok", "ok", "405"}
                                  << QStringList{"a ok", "b ok", "c 405", "c ok"} << QStringList{};
  QTest::newRow("400 first, then 404")
      << QStringList{"400", "404", "ok"} << QStringList{"a 400", "b 404", "b ok", "c ok"}
      << QStringList{"a"};
}

void RoadFaultsTest::journalLinesRefusedOrUnsent() {
  QFETCH(QStringList, answers);
  QFETCH(QStringList, posts);
  QFETCH(QStringList, refused);
  const LogCapture local;
  const QString file = roadsRoot().journal().path();
  const QString refusedFile = roadsRoot().journal().refusedPath();
  QCOMPARE(QFileInfo(refusedFile).fileName(), QStringLiteral("unbooked_sales.refused.json"));
  QCOMPARE(QFileInfo(refusedFile).dir(), QFileInfo(file).dir());
  QStringList posted;  // "<invoice id> <answer>"
  const auto cleanUp = qScopeGuard([&] {
    roads_->local.setLogAnswer({});
    QFile::remove(file);
    QFile::remove(refusedFile);
  });
  const auto entry = journalEntry;
  // The sales are recorded while their lines find no server.
  bool down = true;
  roads_->local.setLogAnswer(scriptedLineAnswers(answers, posted, down));
  for (const char* id : {"a", "b", "c"}) roadsRoot().journal().record(entry(id));
  roads_->settle();
  QCOMPARE(roadsRoot().journal().entries().size(), std::size_t(3));
  down = false;
  Json expectedRefused = Json::array();
  for (const QString& id : refused) expectedRefused.push_back(entry(id));

  // The first run, and the next answer of the server: the lines left go.
  TaskRun first(completed(roadsRoot().journal().postPending()));
  QVERIFY(roads_->drive(first, clock_));
  roadsRoot().journal().localServerAnswered();
  for (int step = 0; step < 100 && QFile::exists(file); ++step) {
    roads_->settle();
    clock_.advance(1000);
  }
  roads_->settle();
  QCOMPARE(posted, posts);
  QVERIFY(!QFile::exists(file));
  QCOMPARE(QFile::exists(refusedFile), !refused.isEmpty());
  QCOMPARE_JSON(journalFileEntries(refusedFile), expectedRefused);
  if (!refused.isEmpty())
    QCOMPARE(QFile::permissions(refusedFile) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
  // Staff get a line for each line kept aside, naming the file, in the local log too.
  QVERIFY(roads_->waitForLog(kRefusedStaffLine, int(refused.size())));
  for (const auto& text : roads_->logTexts())
    if (text.rfind(kRefusedStaffLine, 0) == 0)
      QVERIFY2(text.find("unbooked_sales.refused.json") != std::string::npos, text.c_str());
  QCOMPARE(local.of(QtWarningMsg, "kiosk")
               .filter(QString::fromStdString("kiosk: " + kRefusedStaffLine))
               .size(),
           refused.size());

  // The next start posts the lines kept aside again, with a line for staff; refused again, they
  // stay.
  roadsRoot().journal().start();
  roads_->settle();
  for (const QString& id : refused) posts << id + " " + answers.at(id.front().unicode() - 'a');
  QCOMPARE(posted, posts);
  QCOMPARE_JSON(journalFileEntries(refusedFile), expectedRefused);
  QCOMPARE(roads_->logCount(kRefusedStaffLine), int(refused.size()));
  QCOMPARE(roads_->logCount(kRefusedAgainStaffLine + std::to_string(refused.size())),
           refused.isEmpty() ? 0 : 1);
  QCOMPARE(local.mentions(QString::fromStdString(kRefusedAgainStaffLine)), !refused.isEmpty());
}

// The refused lines' file left by an earlier run holds the lines of "a", "b" and "c"; at start
// they are posted again in order, answered as the row says (scriptedLineAnswers), with a line for
// staff. A line taken leaves the file, one still refused stays; a line without an answer stops the
// run, which goes on the next time the server answers.
void RoadFaultsTest::refusedLinesPostedAtStart_data() {
  QTest::addColumn<QStringList>("answers");  // for the lines of "a", "b" and "c"
  QTest::addColumn<QStringList>("posts");    // the posts and their answers, in order
  QTest::addColumn<QStringList>("left");     // still in the refused lines' file
  QTest::newRow("all taken") << QStringList{"ok", "ok", "ok"} << QStringList{"a ok", "b ok", "c ok"}
                             << QStringList{};
  QTest::newRow("one still refused")
      << QStringList{"ok", "400", "ok"} << QStringList{"a ok", "b 400", "c ok"} << QStringList{"b"};
  QTest::newRow("all still refused")
      << QStringList{"422", "413", "415"} << QStringList{"a 422", "b 413", "c 415"}
      << QStringList{"a", "b", "c"};
  QTest::newRow("no connection, then taken")
      << QStringList{"ok", "drop", "ok"} << QStringList{"a ok", "b drop", "b ok", "c ok"}
      << QStringList{};
  QTest::newRow("404, then taken") << QStringList{"404", "ok", "ok"}
                                   << QStringList{"a 404", "a ok", "b ok", "c ok"} << QStringList{};
}

void RoadFaultsTest::refusedLinesPostedAtStart() {
  QFETCH(QStringList, answers);
  QFETCH(QStringList, posts);
  QFETCH(QStringList, left);
  UnbookedJournal& journal = roadsRoot().journal();
  const QString refusedFile = journal.refusedPath();
  QStringList posted;
  const auto cleanUp = qScopeGuard([&] {
    roads_->local.setLogAnswer({});
    QFile::remove(refusedFile);
  });
  const bool down = false;
  roads_->local.setLogAnswer(scriptedLineAnswers(answers, posted, down));
  Json all = Json::array();
  for (const char* id : {"a", "b", "c"}) all.push_back(journalEntry(id));
  QVERIFY(DurableFile::write(refusedFile, QByteArray::fromStdString(all.dump())));
  Json expectedLeft = Json::array();
  for (const QString& id : left) expectedLeft.push_back(journalEntry(id));

  journal.start();
  QVERIFY(roads_->waitForLog(kRefusedAgainStaffLine + "3"));
  // A line without an answer waits for the server's next answer.
  for (int step = 0; step < 100 && posted.size() < posts.size(); ++step) {
    roads_->settle();
    clock_.advance(1000);
    journal.localServerAnswered();
  }
  roads_->settle();
  QCOMPARE(posted, posts);
  QCOMPARE(QFile::exists(refusedFile), !left.isEmpty());
  QCOMPARE_JSON(journalFileEntries(refusedFile), expectedLeft);
  QVERIFY(!QFile::exists(journal.path()));
  // Each start posts them once.
  journal.localServerAnswered();
  roads_->settle();
  QCOMPARE(posted, posts);
  QCOMPARE(roads_->logCount(kRefusedAgainStaffLine), 1);
}

// A settings write that fails leaves the file as it was; the table keeps the values and the next
// write after the fault writes them all. Staff hear of it once, however many writes fail.
void RoadFaultsTest::settingsWriteFails() {
  QFETCH(DiskFault, fault);
  const std::string staffLine = "the settings could not be written";
  const QString file = SpUtil::storeFilePath();
  const auto cleanUp = qScopeGuard([] { SpUtil::putBool("diskFaultFlag", false); });
  QCOMPARE(SpUtil::putString(SettingsKeys::orderNo, "1001"), std::optional<bool>(true));
  const QByteArray before = bytesOf(file);
  QVERIFY(before.size() > qsizetype(kDiskCutAt));
  {
    const DiskFaultScope scope(fault);
    QCOMPARE(SpUtil::putString(SettingsKeys::orderNo, "1002"), std::optional<bool>(false));
    QCOMPARE(SpUtil::putBool("diskFaultFlag", true), std::optional<bool>(false));
  }
  QCOMPARE(bytesOf(file), before);
  QCOMPARE(strayFiles(), QStringList());
  QCOMPARE(SpUtil::getString(SettingsKeys::orderNo), std::string("1002"));
  QVERIFY(SpUtil::getBool("diskFaultFlag"));
  QVERIFY(roads_->waitForLog(staffLine));
  QVERIFY(hasLineWith(roads_->logTexts(), staffLine, DiskFaultScope::reason(fault)));

  QCOMPARE(SpUtil::putString(SettingsKeys::customerId, "c1"), std::optional<bool>(true));
  const KeyValueStore reread(file);
  QVERIFY(reread.keptAside().isEmpty());
  QCOMPARE(reread.text(SettingsKeys::orderNo), std::optional<std::string>("1002"));
  QCOMPARE(reread.boolean("diskFaultFlag"), std::optional<bool>(true));
  QCOMPARE(reread.text(SettingsKeys::customerId), std::optional<std::string>("c1"));
  QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser),
           QFile::ReadOwner | QFile::WriteOwner);
  roads_->settle();
  QCOMPARE(roads_->logCount(staffLine), 1);
}

// Sales recorded while the journal cannot be written: the file keeps the sales it held, the new
// ones stay in memory, and every line is posted once the server takes them; staff hear of it
// once.
void RoadFaultsTest::journalWriteFails() {
  QFETCH(DiskFault, fault);
  const std::string staffLine = "the journal of unbooked sales could not be written";
  UnbookedJournal& journal = roadsRoot().journal();
  const QString file = roadsRoot().journal().path();
  QVERIFY(!QFile::exists(file));
  // The journal's lines find no server at first; the other lines are taken.
  bool dropped = true;
  QStringList taken;
  const auto cleanUp = qScopeGuard([&] {
    roads_->local.setLogAnswer({});
    QFile::remove(file);
  });
  roads_->local.setLogAnswer([&](const Json& message) -> std::optional<FakeReply> {
    const QString id = journalLineInvoice(message);
    if (id.isEmpty()) return std::nullopt;
    if (!dropped) {
      taken << id;
      return std::nullopt;
    }
    FakeReply reply;
    reply.drop = true;
    return reply;
  });
  journal.record(journalEntry("a"));
  roads_->settle();
  const QByteArray before = bytesOf(file);
  QVERIFY(before.size() > qsizetype(kDiskCutAt));
  {
    const DiskFaultScope scope(fault);
    journal.record(journalEntry("b"));
    journal.record(journalEntry("c"));
  }
  roads_->settle();
  QCOMPARE(bytesOf(file), before);
  QCOMPARE(strayFiles(), QStringList());
  QVERIFY(roads_->waitForLog(staffLine));
  QVERIFY(hasLineWith(roads_->logTexts(), staffLine, DiskFaultScope::reason(fault)));

  dropped = false;
  journal.localServerAnswered();
  QVERIFY(spinUntil([&] { return taken.size() >= 3; }));
  roads_->settle();
  QCOMPARE(taken, (QStringList{"a", "b", "c"}));
  QVERIFY(!QFile::exists(file));
  QCOMPARE(strayFiles(), QStringList());
  QCOMPARE(roads_->logCount(staffLine), 1);
  // Nothing is left to post.
  journal.start();
  roads_->settle();
  QCOMPARE(taken.size(), 3);
}

// An invoice booked under an answer that is not UTF-8 is booked: the completion answers by the
// status, "orderNo" keeps the answer as valid text, and the settings stay writable.
void RoadFaultsTest::invoiceAnswerNotUtf8_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QByteArray>("contentType");
  QTest::addColumn<QString>("orderNo");
  const QString replaced(QChar(0xFFFD));
  const QByteArray utf16Mark("\xFF\xFE");
  QTest::newRow("UTF-16 byte-order mark, text")
      << utf16Mark + "1002" << QByteArray("text/plain") << "1002";
  QTest::newRow("UTF-16 byte-order mark, JSON")
      << utf16Mark + "1002" << QByteArray("application/json") << "1002";
  // The number itself in UTF-16 or UTF-32 after its mark: decoded by the mark.
  const auto encoded = [](QStringConverter::Encoding encoding) {
    return QByteArray(QStringEncoder(encoding, QStringConverter::Flag::WriteBom)(u"1002"));
  };
  QTest::newRow("UTF-16LE, text") << encoded(QStringConverter::Utf16LE) << QByteArray("text/plain")
                                  << "1002";
  QTest::newRow("UTF-16BE, text") << encoded(QStringConverter::Utf16BE) << QByteArray("text/plain")
                                  << "1002";
  QTest::newRow("UTF-16LE, JSON") << encoded(QStringConverter::Utf16LE)
                                  << QByteArray("application/json") << "1002";
  QTest::newRow("UTF-16BE, JSON") << encoded(QStringConverter::Utf16BE)
                                  << QByteArray("application/json") << "1002";
  QTest::newRow("UTF-32LE, text") << encoded(QStringConverter::Utf32LE) << QByteArray("text/plain")
                                  << "1002";
  QTest::newRow("stray byte inside")
      << QByteArray("10\x80") + "02" << QByteArray("text/plain") << "10" + replaced + "02";
  QTest::newRow("sequence cut at the end")
      << QByteArray("1002\xE2\x82") << QByteArray("text/plain") << "1002" + replaced + replaced;
}

void RoadFaultsTest::invoiceAnswerNotUtf8() {
  QFETCH(QByteArray, body);
  QFETCH(QByteArray, contentType);
  QFETCH(QString, orderNo);
  // The next row starts from the settings file, whatever this one left in memory.
  const auto reload = qScopeGuard([] {
    KeyValueStore& table = roadsRoot().settingsTable();
    table = KeyValueStore(table.path());
  });
  const auto paid = runTask(roadsRoot().cardSale().attempt(roadPayment()));
  QVERIFY(paid && paid->success);
  FakeReply reply = FakeReply::text(body);
  reply.contentType = contentType;
  roads_->local.server().answer("POST", "/api/invoices", reply);
  TaskRun booking(roadsRoot().cardSale().book(roadPayment(), std::string("signed")));
  QVERIFY(roads_->drive(booking, clock_));
  QVERIFY(!booking.error());
  QCOMPARE(booking.value(), std::optional<bool>(true));
  QCOMPARE(QString::fromStdString(SpUtil::getString(SettingsKeys::orderNo)), orderNo);
  // Later writes still reach the file, and it reads back whole.
  try {
    QCOMPARE(SpUtil::putString(SettingsKeys::customerId, "after"), std::optional<bool>(true));
  } catch (const std::exception& error) {
    QFAIL(error.what());
  }
  const KeyValueStore reread(SpUtil::storeFilePath());
  QVERIFY(reread.keptAside().isEmpty());
  QCOMPARE(QString::fromStdString(reread.text(SettingsKeys::orderNo).value_or("")), orderNo);
  QCOMPARE(reread.text(SettingsKeys::customerId), std::optional<std::string>("after"));
  QVERIFY(!QFile::exists(roadsRoot().journal().path()));
}

QTEST_GUILESS_MAIN(RoadFaultsTest)
#include "road_faults_test.moc"
