#include <QImage>
#include <QTest>

#include "coro_test.h"
#include "fakes/fake_cloud_api.h"
#include "fakes/fake_images.h"
#include "fakes/fake_local_server.h"
#include "fakes/fake_messaging_service.h"
#include "fakes/fake_payment_server.h"
#include "fakes/fake_print_server.h"
#include "fakes/fake_qr_proxy.h"
#include "loopback.h"
#include "sample_store.h"
#include "services/api_client.h"
#include "socket_root.h"
#include "test_clock.h"

// The fakes of the outside servers answer the kiosk's requests as the servers do, on sockets on
// ports the system gives.

namespace {

struct Outcome {
  std::optional<ApiResponse> response;  // the answer, also of an error status
  std::optional<ApiError::Kind> error;
};

Outcome run(QCoro::Task<ApiResponse> task) {
  TaskRun<ApiResponse> request(std::move(task));
  Outcome outcome;
  if (!request.wait()) return outcome;
  if (request.value()) outcome.response = *request.value();
  if (const auto* error = request.errorAs<ApiError>()) {
    outcome.error = error->kind();
    outcome.response = error->response();
  }
  return outcome;
}

// Json in test messages: compared as its JSON text.
QString j(const Json& value) { return QString::fromStdString(value.dump()); }

std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

Json order(const char* id, const char* seq = "0") {
  return Json{{"id", id}, {"seqNum", seq}, {"orderNum", seq}, {"totalAmt", 10.83}};
}

}  // namespace

class FakeServersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { clock_.restart(); }
  void localServerStoreOrdersAndInvoices();
  void localServerTerminalAndLog();
  void localServerFaults_data();
  void localServerFaults();
  void localServerSlowAnswersOnTheClock();
  void localServerSilentUntilTheTimeOut();
  void printServerAnswersBase64Png_data();
  void printServerAnswersBase64Png();
  void printServerRefusals();
  void paymentServerModes_data();
  void paymentServerModes();
  void paymentServerSlowSaleOutlastsTheKiosk();
  void paymentServerRulesByCents_data();
  void paymentServerRulesByCents();
  void qrProxyModes_data();
  void qrProxyModes();
  void qrProxyCancel();
  void messagingService();
  void cloudLogInAndBranch();
  void cloudLoyalty();
  void storePicturesOnLoopback();

 private:
  ApiClient& api() { return sockets_.root().api(); }

  TestClock clock_;             // the kiosk's and the fakes', fresh for each test
  SocketRoot sockets_{clock_};  // the kiosk's client over real sockets
};

void FakeServersTest::localServerStoreOrdersAndInvoices() {
  FakeLocalServer local(clock_, testHost(50), 0);
  QVERIFY2(local.listen(), qPrintable(local.errorString()));
  QVERIFY(local.loadStoreFile(QStringLiteral(KIOSK_TEST_DATA "/sample_store.json")));

  const Outcome store = run(api().get(local.url("/api/datas/quillfern/branch-1"),
                                      {{"company_id", "company-1"}, {"pos_id", "PC-1"}}));
  QVERIFY(store.response && !store.error);
  QCOMPARE(j(store.response->data), j(sampleStore()));
  QCOMPARE(local.requests().back().header("company_id"), QByteArray("company-1"));
  QCOMPARE(local.requests().back().header("pos_id"), QByteArray("PC-1"));

  // Creation counts up; an update answers the order's own number and keeps the latest body.
  QCOMPARE(j(run(api().post(local.url("/api/Orders"), order("a"))).response->data), j(Json(1001)));
  QCOMPARE(j(run(api().post(local.url("/api/Orders"), order("b"))).response->data), j(Json(1002)));
  Json changed = order("a", "1001");
  changed["totalAmt"] = 12.5;
  const Outcome update =
      run(api().put(local.url("/api/Orders/a"), changed, {{"company_id", "c"}, {"pos_id", "p"}}));
  QCOMPARE(j(update.response->data), j(Json(1001)));
  QCOMPARE(j(local.orders().at("a")["totalAmt"]), j(Json(12.5)));
  QCOMPARE(local.requests().back().method, QByteArray("PUT"));
  QCOMPARE(run(api().put(local.url("/api/Orders/zzz"), order("zzz"))).response->status, 404);

  // The invoice answers the order number as a bare number.
  Json invoice{{"isNewOrder", false},
               {"order", order("a", "1001")},
               {"invoices", Json::array({{{"id", "i1"}, {"orderSeqNum", 1001}}})}};
  const Outcome posted = run(api().post(local.url("/api/invoices"), invoice));
  QCOMPARE(posted.response->status, 200);
  QCOMPARE(posted.response->raw, QByteArray("1001"));
  QCOMPARE(local.invoices().size(), std::size_t(1));
  QCOMPARE(run(api().post(local.url("/api/invoices"), Json::object())).response->status, 400);
}

void FakeServersTest::localServerTerminalAndLog() {
  FakeLocalServer local(clock_, testHost(50), 0);
  QVERIFY(local.listen());
  QUrl terminal = local.url("/api/Data/terminal");
  terminal.setQuery(QStringLiteral("computer_name=PC-7"));
  const Outcome named = run(api().get(terminal));
  QCOMPARE(named.response->status, 200);
  QCOMPARE(named.response->raw, QByteArray("KIOSK-1"));
  QVERIFY(named.response->contentType.startsWith("text/plain"));
  QCOMPARE(local.requests().back().query.queryItemValue("computer_name"), QStringLiteral("PC-7"));

  local.setTerminalName(QStringLiteral("Front kiosk"), true);
  QCOMPARE(j(run(api().get(terminal)).response->data), j(Json("Front kiosk")));
  terminal.setQuery(QStringLiteral("computer_name="));
  QCOMPARE(run(api().get(terminal)).response->status, 404);

  run(api().post(local.url("/api/log/info"), Json("start new order click")));
  run(api().post(local.url("/api/log/error"), Json{{"statusID", 5}}));
  QCOMPARE(local.logLines().size(), std::size_t(2));
  QCOMPARE(local.logLines()[0].level, QStringLiteral("info"));
  QCOMPARE(j(local.logLines()[0].message), j(Json("start new order click")));
  QCOMPARE(local.logLines()[1].level, QStringLiteral("error"));
}

void FakeServersTest::localServerFaults_data() {
  QTest::addColumn<FakeFault>("fault");
  QTest::addColumn<int>("status");  // 0: no answer
  QTest::newRow("server error") << FakeFault::ServerError << 500;
  QTest::newRow("drop") << FakeFault::Drop << 0;
  QTest::newRow("garbage") << FakeFault::Garbage << 200;
  QTest::newRow("half body") << FakeFault::HalfBody << 200;
  QTest::newRow("deep") << FakeFault::Deep << 200;
}

void FakeServersTest::localServerFaults() {
  QFETCH(FakeFault, fault);
  QFETCH(int, status);
  FakeLocalServer local(clock_, testHost(51), 0);
  QVERIFY(local.listen());

  local.setRefuseOrders(true);
  QCOMPARE(j(run(api().post(local.url("/api/Orders"), order("r"))).response->data), j(Json(0)));
  QVERIFY(local.orders().empty());
  local.setRefuseOrders(false);

  local.setFault(FakeLocalServer::Route::CreateOrder, fault);
  const Outcome created = run(api().post(local.url("/api/Orders"), order("x")));
  QCOMPARE(created.response ? created.response->status : 0, status);
  if (status == 200) QVERIFY(!created.response->data.is_number());
  if (fault == FakeFault::HalfBody) QVERIFY(created.error == ApiError::Kind::Connection);
  QVERIFY(local.orders().empty());  // a failed creation files nothing
  // Other routes are untouched.
  QCOMPARE(run(api().get(local.url("/api/datas/quillfern/b"))).response->status, 200);

  local.setFaultEverywhere(FakeFault::None);
  QCOMPARE(j(run(api().post(local.url("/api/Orders"), order("x"))).response->data), j(Json(1001)));
}

void FakeServersTest::localServerSlowAnswersOnTheClock() {
  TestClock& clock = clock_;
  FakeLocalServer local(clock_, testHost(51), 0);
  QVERIFY(local.listen());
  local.setFault(FakeLocalServer::Route::Store, FakeFault::Slow);
  local.setSlowDelayMs(5000);
  TaskRun<ApiResponse> request(api().get(local.url("/api/datas/quillfern/b")));
  QVERIFY(spinUntil([&] { return local.requests().size() == 1 && clock.pending() > 0; }));
  clock.advance(4999);
  QVERIFY(!spinUntil([&] { return request.done(); }, 50));
  clock.advance(1);
  QVERIFY(request.wait());
  QCOMPARE(request.value()->status, 200);
}

void FakeServersTest::localServerSilentUntilTheTimeOut() {
  TestClock& clock = clock_;
  FakeLocalServer local(clock_, testHost(51), 0);
  QVERIFY(local.listen());
  local.setFault(FakeLocalServer::Route::Store, FakeFault::Silent);
  TaskRun<ApiResponse> request(
      api().get(local.url("/api/datas/quillfern/b"), {}, ApiTimeouts::download));
  QVERIFY(spinUntil([&] { return local.requests().size() == 1 && clock.pending() == 1; }));
  clock.advance(ApiTimeouts::download.receiveMs - 1);
  QVERIFY(!spinUntil([&] { return request.done(); }, 50));
  clock.advance(1);
  QVERIFY(request.wait());
  const auto* error = request.errorAs<ApiError>();
  QVERIFY(error && error->kind() == ApiError::Kind::Timeout);
  // Only that route is silent.
  QCOMPARE(run(api().post(local.url("/api/Orders"), order("s"))).response->status, 200);
}

void FakeServersTest::printServerAnswersBase64Png_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QByteArray>("body");
  QTest::newRow("order slip") << QStringLiteral("/api/print/order/image")
                              << QByteArray(R"({"PrinterID":"p1","order":{"seqNum":"1001",
        "orderTypeID":5,"detailsList":[{"name":"Fried rice","qty":2,"totalAmt":19.0}],
        "subtotalAmt":19.0,"totalTaxAmt":1.57,"tipsAmt":0.0,"totalAmt":20.57}})");
  QTest::newRow("receipt") << QStringLiteral("/api/print/invoice/image")
                           << QByteArray(R"({"PrinterID":"p1","Invoice":{"invoiceNum":"1001",
        "detailsList":[{"menuItemID":101,"qty":1,"totalAmt":9.5}],"subTotalAmt":9.5,
        "totalTaxAmt":0.78,"tipsAmt":1.0,"totalAmt":11.28,"paymentList":[{"paymentTypeID":3,
        "paidAmt":11.28,"creditCardTransactions":[{"cardNum":"************4242",
        "cardType":"VISA","authCode":"A1"}]}]},"includeCCDetails":true,"isQuillFern":true})");
}

void FakeServersTest::printServerAnswersBase64Png() {
  QFETCH(QString, path);
  QFETCH(QByteArray, body);
  FakePrintServer print(clock_, testHost(52), 0);
  QVERIFY(print.listen());
  const Outcome answer = run(api().post(print.url(path), ApiBody::text(body)));
  QVERIFY(answer.response && !answer.error);
  const Json& envelope = answer.response->data;
  QCOMPARE(keysOf(envelope), (std::vector<std::string>{"code", "message", "data"}));
  QCOMPARE(j(envelope["code"]), j(Json(0)));
  QVERIFY(envelope["data"].is_string());
  const QByteArray png =
      QByteArray::fromBase64(QByteArray::fromStdString(envelope["data"].get<std::string>()),
                             QByteArray::AbortOnBase64DecodingErrors);
  QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
  QImage image;
  QVERIFY(image.loadFromData(png, "PNG"));
  QCOMPARE(image.width(), 576);
  QVERIFY(image.height() > 300);
  QCOMPARE(print.printed().size(), std::size_t(1));
  QCOMPARE(print.printed()[0].printerId, QStringLiteral("p1"));
}

void FakeServersTest::printServerRefusals() {
  FakePrintServer print(clock_, testHost(52), 0);
  QVERIFY(print.listen());
  const QUrl order = print.url("/api/print/order/image");
  // The invoice path needs "Invoice": an order slip body prints nothing there.
  const Json slip{{"PrinterID", "p1"}, {"order", {{"seqNum", "1"}}}};
  const Outcome wrong = run(api().post(print.url("/api/print/invoice/image"), slip));
  QCOMPARE(j(wrong.response->data["code"]), j(Json(1)));
  QVERIFY(wrong.response->data["data"].is_null());

  print.setKnownPrinters({QStringLiteral("p9")});
  const Outcome unknown = run(api().post(order, slip));
  QCOMPARE(j(unknown.response->data["code"]), j(Json(2)));
  QVERIFY(unknown.response->data["data"].is_null());
  QVERIFY(print.printed().empty());

  print.setFault(FakePrintServer::Route::Order, FakeFault::ServerError);
  QCOMPARE(run(api().post(order, slip)).response->status, 500);
}

void FakeServersTest::paymentServerModes_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<FakePaymentServer::Mode>("mode");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("message");  // the error's "message", or the statusID answered
  using M = FakePaymentServer::Mode;
  QTest::newRow("pax approve") << QString("/api/pax/pay") << M::Approve << 200 << QString("5");
  QTest::newRow("demo approve") << QString("/api/demo/pay") << M::Approve << 200 << QString("5");
  QTest::newRow("sp30 duplicate") << QString("/api/pax/pay/obsolete") << M::Duplicate << 200
                                  << QString("3");
  QTest::newRow("pax cancel") << QString("/api/pax/pay") << M::Cancel << 400 << QString("ABORTED");
  QTest::newRow("dejavoo cancel") << QString("/api/dejavoo/pay") << M::Cancel << 400
                                  << QString("Canceled");
  QTest::newRow("unreachable") << QString("/api/pax/pay") << M::Unreachable << 400
                               << QString("POSLINK COMMUNICATION ERROR: CONNECT ERROR");
  QTest::newRow("decline") << QString("/api/dejavoo/pay") << M::Decline << 400
                           << QString("DECLINED");
  QTest::newRow("server error") << QString("/api/pax/pay") << M::ServerError << 500 << QString("");
  QTest::newRow("drop") << QString("/api/pax/pay") << M::Drop << 0 << QString("");
}

void FakeServersTest::paymentServerModes() {
  QFETCH(QString, path);
  QFETCH(FakePaymentServer::Mode, mode);
  QFETCH(int, status);
  QFETCH(QString, message);
  FakePaymentServer payment(clock_, testHost(53), 0);
  QVERIFY(payment.listen());
  payment.setMode(mode);
  const Json sale{{"tip", 1.5},
                  {"amount", 10.83},
                  {"terminalip", "192.0.2.7"},
                  {"port", "10009"},
                  {"eCRRefNum", "0123456789abcdef"}};
  const Outcome answer = run(api().post(payment.url(path), sale, {}, {5000, 120000}));
  QCOMPARE(answer.response ? answer.response->status : 0, status);
  QCOMPARE(payment.sales().size(), std::size_t(1));
  QCOMPARE(keysOf(payment.sales()[0].request),
           (std::vector<std::string>{"tip", "amount", "terminalip", "port", "eCRRefNum"}));
  if (status == 400) QCOMPARE(j(answer.response->data["message"]), j(Json(message.toStdString())));
  if (status != 200) return;
  const Json& record = answer.response->data;
  QCOMPARE(keysOf(record),
           (std::vector<std::string>{"message", "transactionTime", "authCode", "ecrRefNum",
                                     "transactionNum", "statusID", "totalAmount", "tipAmount",
                                     "taxAmount", "saleAmount", "signature", "cardNum", "cardType",
                                     "nameOnCard", "expDate", "terminalIP", "terminalPort"}));
  QCOMPARE(j(record["statusID"]), j(Json(message.toInt())));
  QCOMPARE(j(record["ecrRefNum"]), j(Json("0123456789abcdef")));
  QCOMPARE(j(record["totalAmount"]), j(Json(12.33)));
  QCOMPARE(j(record["saleAmount"]), j(Json(10.83)));
  QCOMPARE(j(record["terminalIP"]), j(Json("192.0.2.7")));
  QVERIFY(answer.response->raw.contains("\"taxAmount\":0.0"));
}

void FakeServersTest::paymentServerSlowSaleOutlastsTheKiosk() {
  TestClock& clock = clock_;
  FakePaymentServer payment(clock_, testHost(53), 0);
  QVERIFY(payment.listen());
  payment.setModes({FakePaymentServer::Mode::Slow, FakePaymentServer::Mode::Approve});
  const Json sale{
      {"tip", 0.0}, {"amount", 5.0}, {"terminalip", "t"}, {"port", "8443"}, {"eCRRefNum", "r"}};
  TaskRun<ApiResponse> slow(api().post(payment.url("/api/pax/pay"), sale, {}, {60, 120000}));
  QVERIFY(spinUntil([&] { return payment.sales().size() == 1; }));
  // The fake's delay and the kiosk's receive time-out.
  QVERIFY(spinUntil([&] { return sockets_.network().sending() == 0 && clock.pending() == 2; }));
  clock.advance(120000);
  QVERIFY(slow.wait());
  const auto* error = slow.errorAs<ApiError>();
  QVERIFY(error && error->kind() == ApiError::Kind::Timeout);
  // The next sale goes through at once.
  const Outcome next = run(api().post(payment.url("/api/pax/pay"), sale));
  QCOMPARE(j(next.response->data["statusID"]), j(Json(5)));
}

// The demo's terminal: the cents of the sale's total, the amount and the tip, choose the answer.
void FakeServersTest::paymentServerRulesByCents_data() {
  QTest::addColumn<double>("amount");
  QTest::addColumn<double>("tip");
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("message");  // the error's "message", or the statusID answered
  QTest::addColumn<QString>("name");     // the name on the card of an approved sale
  QTest::addColumn<int>("delayMs");
  const QString pax("/api/pax/pay");
  const QString dejavoo("/api/dejavoo/pay");
  const QString jane("DOE/JANE");
  QTest::newRow(".01 declined") << 10.5 << 1.51 << pax << 400 << QString("DECLINED") << jane << 0;
  QTest::newRow(".01 by the tip alone")
      << 10.0 << 0.01 << pax << 400 << QString("DECLINED") << jane << 0;
  QTest::newRow(".01 from an inexact sum")
      << 12.29 << 0.72 << pax << 400 << QString("DECLINED") << jane << 0;
  QTest::newRow(".02 cancelled, PAX")
      << 8.02 << 0.0 << pax << 400 << QString("ABORTED") << jane << 0;
  QTest::newRow(".02 cancelled, Dejavoo")
      << 8.0 << 0.02 << dejavoo << 400 << QString("Canceled") << jane << 0;
  QTest::newRow(".03 terminal out of reach")
      << 9.03 << 0.0 << pax << 400 << QString("POSLINK COMMUNICATION ERROR: CONNECT ERROR") << jane
      << 0;
  QTest::newRow(".04 repeated sale") << 9.0 << 1.04 << pax << 200 << QString("3") << jane << 0;
  QTest::newRow(".05 no name on the card")
      << 10.05 << 0.0 << pax << 200 << QString("5") << QString("") << 0;
  QTest::newRow(".06 approved late") << 10.0 << 2.06 << pax << 200 << QString("5") << jane << 15000;
  QTest::newRow(".07 past the kiosk's time-out")
      << 10.07 << 0.0 << pax << 200 << QString("5") << jane << 130000;
  QTest::newRow(".00 approved") << 10.0 << 0.0 << pax << 200 << QString("5") << jane << 0;
  QTest::newRow(".33 approved") << 10.83 << 1.5 << dejavoo << 200 << QString("5") << jane << 0;
}

void FakeServersTest::paymentServerRulesByCents() {
  QFETCH(double, amount);
  QFETCH(double, tip);
  QFETCH(QString, path);
  QFETCH(int, status);
  QFETCH(QString, message);
  QFETCH(QString, name);
  QFETCH(int, delayMs);
  TestClock& clock = clock_;
  FakePaymentServer payment(clock_, testHost(53), 0);
  QVERIFY(payment.listen());
  payment.setMode(FakePaymentServer::Mode::ByCents);
  const Json sale{{"tip", tip},
                  {"amount", amount},
                  {"terminalip", "192.0.2.7"},
                  {"port", "10009"},
                  {"eCRRefNum", "0123456789abcdef"}};
  // A receive time-out beyond the slowest answer: the fake's delay is what is measured.
  TaskRun<ApiResponse> request(api().post(payment.url(path), sale, {}, {60, 200000}));
  if (delayMs > 0) {
    // The kiosk waits on its receive time-out, the fake on its delay.
    QVERIFY(spinUntil([&] {
      return request.done() || (sockets_.network().sending() == 0 && clock.pending() == 2);
    }));
    QVERIFY(!request.done());
    clock.advance(delayMs - 1);
    QCOMPARE(clock.pending(), 2);
    clock.advance(1);
  }
  QVERIFY(request.wait());
  const auto* error = request.errorAs<ApiError>();
  const std::optional<ApiResponse> answer = request.value() ? request.value()
                                            : error         ? error->response()
                                                            : std::nullopt;
  QVERIFY(answer);
  QCOMPARE(answer->status, status);
  QCOMPARE(payment.sales().size(), std::size_t(1));
  if (status == 400) {
    QCOMPARE(j(answer->data["message"]), j(Json(message.toStdString())));
    return;
  }
  QCOMPARE(j(answer->data["statusID"]), j(Json(message.toInt())));
  QCOMPARE(j(answer->data["nameOnCard"]), j(Json(name.toStdString())));
  QCOMPARE(j(answer->data["totalAmount"]), j(Json(double(qRound64((amount + tip) * 100)) / 100)));
}

void FakeServersTest::qrProxyModes_data() {
  QTest::addColumn<FakeQrProxy::Mode>("mode");
  QTest::addColumn<QStringList>("codes");  // pay, then each inquiry: code/result
  using M = FakeQrProxy::Mode;
  QTest::newRow("success") << M::Success << QStringList{"00/success"};
  QTest::newRow("invalid code") << M::InvalidCode << QStringList{"02/fail"};
  QTest::newRow("declined") << M::Declined << QStringList{"05/fail"};
  QTest::newRow("cancelled") << M::Cancelled << QStringList{"89/cancelled"};
  QTest::newRow("pending then success")
      << M::PendingThenSuccess
      << QStringList{"09/pending", "09/pending", "09/pending", "00/success", "00/success"};
  QTest::newRow("pending then cancelled")
      << M::PendingThenCancelled
      << QStringList{"09/pending", "09/pending", "09/pending", "89/cancelled"};
  QTest::newRow("pending forever")
      << M::PendingForever << QStringList{"09/pending", "09/pending", "09/pending", "09/pending"};
}

void FakeServersTest::qrProxyModes() {
  QFETCH(FakeQrProxy::Mode, mode);
  QFETCH(QStringList, codes);
  FakeQrProxy qr(clock_, testHost(54), 0);
  QVERIFY(qr.listen());
  qr.setMode(mode);
  const QUrl base = qr.baseUrl();
  const Json pay{
      {"barcode", "2800123"},  {"currency", "USD"},  {"localTime", "2026-03-04T12:00:00.000"},
      {"note", nullptr},       {"orderId", nullptr}, {"total", 12.5},
      {"merchant", "branch-1"}};
  const Outcome paid = run(api().post(base.resolved(QUrl("pay")), pay));
  QCOMPARE(paid.response->status, 200);
  const Json& answer = paid.response->data;
  QCOMPARE(keysOf(answer),
           (std::vector<std::string>{"code", "error_message", "merchant_id", "method",
                                     "pos_local_time", "reference", "result", "subTotal",
                                     "terminal_id", "tip", "total", "transaction_id"}));
  for (const auto& [key, value] : answer.items())
    QVERIFY2(value.is_string() || value.is_null(), key.c_str());
  auto codeOf = [](const Json& a) {
    return QString::fromStdString(a["code"].get<std::string>() + "/" +
                                  a["result"].get<std::string>());
  };
  QCOMPARE(codeOf(answer), codes[0]);
  if (codes[0] == "02/fail") return;
  QCOMPARE(j(answer["total"]), j(Json("12.50")));
  const Json inquiry{{"localTime", "2026-03-04T12:00:00.000"},
                     {"note", nullptr},
                     {"transactionId", answer["transaction_id"]},
                     {"merchant", "branch-1"}};
  for (int i = 1; i < codes.size(); ++i) {
    const Outcome polled = run(api().post(base.resolved(QUrl("inquiry")), inquiry));
    QCOMPARE(codeOf(polled.response->data), codes[i]);
    QCOMPARE(j(polled.response->data["transaction_id"]), j(answer["transaction_id"]));
  }
  // Another merchant does not see the transaction.
  Json stranger = inquiry;
  stranger["merchant"] = "branch-9";
  QCOMPARE(j(run(api().post(base.resolved(QUrl("inquiry")), stranger)).response->data["code"]),
           j(Json("01")));
}

void FakeServersTest::qrProxyCancel() {
  FakeQrProxy qr(clock_, testHost(54), 0, QStringLiteral("/payment/citcon"));
  QVERIFY(qr.listen());
  QCOMPARE(qr.baseUrl().path(), QStringLiteral("/payment/citcon/"));
  qr.setMode(FakeQrProxy::Mode::PendingForever);
  const Json pay{{"barcode", "28"}, {"currency", "USD"},  {"localTime", nullptr},
                 {"note", nullptr}, {"orderId", nullptr}, {"total", 3.0},
                 {"merchant", "m"}};
  const Json first = run(api().post(qr.baseUrl().resolved(QUrl("pay")), pay)).response->data;
  const Json cancel{{"localTime", nullptr},
                    {"note", nullptr},
                    {"transactionId", first["transaction_id"]},
                    {"merchant", "m"}};
  const Json cancelled =
      run(api().post(qr.baseUrl().resolved(QUrl("cancel")), cancel)).response->data;
  QCOMPARE(j(cancelled["result"]), j(Json("cancelled")));
  QVERIFY(cancelled["error_message"].is_string());
  QCOMPARE(
      j(run(api().post(qr.baseUrl().resolved(QUrl("inquiry")), cancel)).response->data["result"]),
      j(Json("cancelled")));

  qr.setMode(FakeQrProxy::Mode::Success);
  const Json second = run(api().post(qr.baseUrl().resolved(QUrl("pay")), pay)).response->data;
  Json late = cancel;
  late["transactionId"] = second["transaction_id"];
  QCOMPARE(j(run(api().post(qr.baseUrl().resolved(QUrl("cancel")), late)).response->data["code"]),
           j(Json("03")));  // a paid transaction stays paid
  QCOMPARE(qr.transactions().at(second["transaction_id"].get<std::string>()).state,
           FakeQrProxy::State::Paid);

  qr.setMode(FakeQrProxy::Mode::ServerError);
  QCOMPARE(run(api().post(qr.baseUrl().resolved(QUrl("pay")), pay)).response->status, 500);
}

void FakeServersTest::messagingService() {
  FakeMessagingService messaging(clock_, testHost(55), 0);
  QVERIFY(messaging.listen());
  const Json receipt{{"type", "email"},
                     {"to", "jane@example.com"},
                     {"message", "Thank you for visiting Downtown \n \n Order# 1001"},
                     {"subject", " Sales receipt"}};
  const Outcome sent = run(api().post(messaging.url(), receipt));
  QCOMPARE(sent.response->status, 200);
  QCOMPARE(messaging.sent().size(), std::size_t(1));
  QCOMPARE(messaging.sent()[0].to, QStringLiteral("jane@example.com"));
  QCOMPARE(messaging.sent()[0].subject, QStringLiteral(" Sales receipt"));
  QCOMPARE(keysOf(messaging.requests()[0].json()),
           (std::vector<std::string>{"type", "to", "message", "subject"}));

  Json fax = receipt;
  fax["type"] = "fax";
  QCOMPARE(run(api().post(messaging.url(), fax)).response->status, 400);
  messaging.setFault(FakeFault::Drop);
  QCOMPARE(run(api().post(messaging.url(), receipt)).error, ApiError::Kind::Connection);
  QCOMPARE(messaging.sent().size(), std::size_t(1));
}

void FakeServersTest::cloudLogInAndBranch() {
  FakeCloudApi cloud(clock_, testHost(56), 0);
  QVERIFY(cloud.listen());
  cloud.useStore(sampleStore());
  cloud.setAccount(QStringLiteral("staff@example.com"), QStringLiteral("pw-123"));
  const QUrl pre = cloud.baseUrl().resolved(QUrl("api/v1/login/quill-fern/pre"));
  const ApiHeaders device{
      {"device_type", "quillfernkiosk"}, {"device_id", "PC-1"}, {"device_name", "Windows"}};

  const Outcome refused =
      run(api().post(pre, Json{{"UserName", "staff@example.com"}, {"Passcode", "nope"}}, device));
  QCOMPARE(j(refused.response->data["code"]), j(Json(1)));
  QVERIFY(refused.response->data["message"].is_string());

  const Outcome login =
      run(api().post(pre, Json{{"UserName", "staff@example.com"}, {"Passcode", "pw-123"}}, device));
  const Json& data = login.response->data["data"];
  QCOMPARE(j(login.response->data["code"]), j(Json(0)));
  QCOMPARE(keysOf(data), (std::vector<std::string>{"companyID", "availableBranches", "token"}));
  QCOMPARE(j(data["companyID"]), j(Json("company-1")));
  QCOMPARE(data["availableBranches"].size(), sampleStore()["branches"].size());
  const Json& branch = data["availableBranches"][0];
  QCOMPARE(keysOf(branch).size(), std::size_t(24));
  QCOMPARE(keysOf(branch)[16], std::string("doAutoCloseOut"));
  QCOMPARE(j(branch["id"]), j(sampleStore()["branches"][0]["id"]));
  QCOMPARE(cloud.requests()[1].header("device_name"), QByteArray("Windows"));

  const QUrl post = cloud.baseUrl().resolved(QUrl("api/v1/login/quill-fern/post"));
  auto confirm = [&](const std::string& token, const std::string& branchId) {
    const ApiHeaders headers{{"company_id", "company-1"},
                             {"branch_id", QByteArray::fromStdString(branchId)},
                             {"device_id", "PC-1"},
                             {"device_name", "Windows"},
                             {"Authorization", QByteArray::fromStdString("Bearer " + token)}};
    return run(api().post(post, ApiBody::text({}), headers)).response->data;
  };
  const std::string token = data["token"].get<std::string>();
  const std::string id = branch["id"].get<std::string>();
  QCOMPARE(j(confirm(token, id)["code"]), j(Json(0)));
  QVERIFY(confirm(token, id)["data"].is_number_integer());
  QCOMPARE(j(confirm("forged", id)["code"]), j(Json(1)));
  QCOMPARE(j(confirm(token, "elsewhere")["code"]), j(Json(2)));
  cloud.setRefuseConfirmation(true);
  QCOMPARE(j(confirm(token, id)["code"]), j(Json(3)));
}

void FakeServersTest::cloudLoyalty() {
  FakeCloudApi cloud(clock_, testHost(57), 0);
  QVERIFY(cloud.listen());
  cloud.addMember({"cust-7", "Jane", "Doe", "jane@example.com", "5550101234", "branch-1"});
  auto lookup = [&](const char* phone, QByteArray company = "company-1") {
    QUrl url = cloud.baseUrl().resolved(QUrl("api/v1/customers/quill-fern"));
    url.setQuery(QStringLiteral("phoneNumber=") + QLatin1String(phone));
    return run(api().get(url, {{"company_id", company}})).response->data;
  };
  const Json found = lookup("5550101234");
  QCOMPARE(j(found["code"]), j(Json(0)));
  QCOMPARE(j(found["data"]["code"]), j(Json(0)));
  const Json& member = found["data"]["data"];
  QCOMPARE(keysOf(member).size(), std::size_t(30));
  QCOMPARE(j(member["id"]), j(Json("cust-7")));
  QCOMPARE(j(member["phoneNumbers"][0]["phone"]), j(Json("5550101234")));
  QVERIFY(lookup("5550000000")["data"]["data"].is_null());
  QCOMPARE(j(lookup("5550101234", "other")["code"]), j(Json(1)));

  const QUrl registerUrl = cloud.baseUrl().resolved(QUrl("api/v1/customers/register-quill-fern"));
  const Json join{{"companyID", "company-1"}, {"branchID", "branch-1"},     {"FName", "Sam"},
                  {"LName", "Lee"},           {"Email", "sam@example.com"}, {"Phone", "5550109999"},
                  {"enableReward", true}};
  const ApiHeaders kiosk{{"device_type", "QuillFern"}};
  const Json joined = run(api().post(registerUrl, join, kiosk)).response->data;
  QCOMPARE(j(joined["code"]), j(Json(0)));
  for (const char* key : {"customerID", "fName", "lName", "phone", "email"})
    QVERIFY2(joined["data"][key].is_string(), key);
  QCOMPARE(j(lookup("5550109999")["data"]["data"]["id"]), j(joined["data"]["customerID"]));
  QCOMPARE(j(run(api().post(registerUrl, join, kiosk)).response->data["code"]), j(Json(4)));
  Json nameless = join;
  nameless["FName"] = "";
  nameless["Phone"] = "5550108888";
  QCOMPARE(j(run(api().post(registerUrl, nameless, kiosk)).response->data["code"]), j(Json(2)));
  QCOMPARE(j(run(api().post(registerUrl, join)).response->data["code"]), j(Json(3)));
}

// The demo serves every picture address of the store that points at the loopback host.
void FakeServersTest::storePicturesOnLoopback() {
  const std::vector<QUrl> urls = httpUrlsOnHost(sampleStore(), QStringLiteral("127.0.0.1"));
  QVERIFY(!urls.empty());
  QVERIFY(std::find(urls.begin(), urls.end(),
                    QUrl("http://127.0.0.1:5000/images/ads/welcome-1.png")) != urls.end());
  for (std::size_t i = 0; i < urls.size(); ++i)
    QVERIFY(std::find(urls.begin() + i + 1, urls.end(), urls[i]) == urls.end());  // no repeats
  QVERIFY(httpUrlsOnHost(Json{{"a", "http://example.com/x.png"}, {"b", 5}}, "127.0.0.1").empty());

  FakeLocalServer local(clock_, testHost(58), 0);
  QVERIFY(local.listen());
  local.serveImage(QStringLiteral("/images/item-101.png"),
                   pngBytes(placeholderImage("item", {48, 32}, colourFor("item"))));
  const Outcome picture = run(api().get(local.url("/images/item-101.png")));
  QCOMPARE(picture.response->contentType, QByteArray("image/png"));
  QImage image;
  QVERIFY(image.loadFromData(picture.response->raw, "PNG"));
  QCOMPARE(image.size(), QSize(48, 32));
}

QTEST_MAIN(FakeServersTest)
#include "fake_servers_test.moc"
