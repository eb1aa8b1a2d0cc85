#pragma once

// The outside servers of the payment, invoice and printing roads, faked on two addresses of an
// in-process network (the local services on ports 5000-5002 of the first, the QR proxy and the
// messaging service on the second), a composition root whose client sends through that network,
// and the cart and its checkout pointed at them with a small priced order. No socket is opened;
// the test's clock governs time-outs and answers.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "coro_test.h"
#include "fakes/fake_local_server.h"
#include "fakes/fake_messaging_service.h"
#include "fakes/fake_payment_server.h"
#include "fakes/fake_print_server.h"
#include "fakes/fake_qr_proxy.h"
#include "loopback.h"
#include "network_root.h"
#include "order_test_store.h"
#include "recorded_requests.h"
#include "services/cart_provider.h"
#include "services/checkout_payment.h"
#include "services/checkout_service.h"
#include "services/sp_util.h"
#include "test_clock.h"

// The program's in-process root, which the roads run on.
inline KioskRoot& roadsRoot() { return NetworkRoot::forProgram().root(); }

// The roads run on the program's in-process root (NetworkRoot::forProgram()), made with the first
// fixture, after the test's settings; each fixture serves its fakes there while it lives, on the
// root's clock (NetworkRoot::programClock()).

struct ServerRoads {
  NetworkRoot& net = NetworkRoot::forProgram();
  FakeLocalServer local;
  FakePrintServer print;
  FakePaymentServer payment;
  FakeQrProxy qr;
  FakeMessagingService messaging;

  ServerRoads(int localHost, int outsideHost)
      : local(net.clock(), testHost(localHost), 5000),
        print(net.clock(), testHost(localHost), 5001),
        payment(net.clock(), testHost(localHost), 5002),
        qr(net.clock(), testHost(outsideHost), 5012),
        messaging(net.clock(), testHost(outsideHost), 5011) {
    for (FakeServer* server :
         {&local.server(), &print.server(), &payment.server(), &qr.server(), &messaging.server()})
      net.attach(*server);
  }
  // The requests still open end before the fakes go.
  ~ServerRoads() { net.endRequests(); }

  void attach(FakeServer& server) { net.attach(server); }
  TestClock& clock() { return net.clock(); }
  FakeNetwork& network() { return net.network(); }
  bool settle(const std::function<bool()>& done = {}) { return net.settle(done); }
  bool requestsEnded(int limitMs = kSpinLimitMs) { return net.requestsEnded(limitMs); }

  // Runs a task while moving the clock: the task's requests get every answer that does not wait
  // on the clock, then the clock moves on by stepMs.
  template <class T>
  bool drive(TaskRun<T>& run, TestClock& clock, int stepMs = 1000, int maxSteps = 400) {
    for (int step = 0; step < maxSteps && !run.done(); ++step) {
      net.settle([&] { return run.done(); });
      if (!run.done()) clock.advance(stepMs);
    }
    return run.wait();
  }

  // Points the settings at the fakes.
  void configure() const {
    SpUtil::putString("localServerIP", local.url().host().toStdString());
    SpUtil::putString("qrPaymentProxyServer", qr.baseUrl().toString().toStdString());
    SpUtil::putString("messageApiServer", messaging.url().toString().toStdString());
  }

  // Requests of one method and path.
  static std::vector<RecordedRequest> to(const std::vector<RecordedRequest>& all,
                                         QByteArrayView method, const QString& path) {
    return requestsTo(all, method, path);
  }

  // The log lines posted so far, each as its JSON text.
  std::vector<std::string> logTexts() const {
    std::vector<std::string> out;
    for (const auto& line : local.logLines())
      out.push_back(line.message.is_string() ? line.message.get<std::string>()
                                             : line.message.dump());
    return out;
  }
  // Waits (events only) until a log line starting with the text has arrived.
  bool waitForLog(const std::string& prefix, int count = 1) const {
    return spinUntil([&] {
      int found = 0;
      for (const auto& text : logTexts())
        if (text.rfind(prefix, 0) == 0) ++found;
      return found >= count;
    });
  }
  int logCount(const std::string& prefix) const {
    int found = 0;
    for (const auto& text : logTexts())
      if (text.rfind(prefix, 0) == 0) ++found;
    return found;
  }
};

// The program's in-process root on a settings table in a file of its own, before anything reaches
// the services; then the settings every road reads.
inline void configureKiosk(const QTemporaryDir& dir) {
  NetworkRoot::forProgram(dir.filePath(QStringLiteral("settings.json")));
  QVERIFY(runTask(SpUtil::getInstance()));
  SpUtil::putString("branchId", "branch-1");
  SpUtil::putString("companyId", "company-1");
  SpUtil::putString("deviceId", "kiosk-1");
  SpUtil::putString("printerId", "printer-1");
  SpUtil::putString("ccTerminalType", "pax");
  SpUtil::putString("TerminalIp", "127.0.0.99");
  SpUtil::putString("terminalModel", "a920");
  SpUtil::putBool("CreditCardTestingMode", false);
}

// A new take-out order: a burger (10.00) at 8.3 % tax, so 10.00 + 0.83.
inline std::shared_ptr<OrderEntity> freshOrder(bool inclusiveTax = false) {
  CartProvider& cart = roadsRoot().cart();
  cart.setTaxes(std::vector<std::shared_ptr<LeftmanuDataTaxes>>{storeTax(1, 8.3, inclusiveTax)});
  cart.setPromotions({});
  cart.initOrder(3);
  cart.addItem(menuItemOf({.id = 101, .price = 10.0, .taxIds = {1}, .name = "Burger"}));
  return cart.order();
}

// The payment a road test goes on with, as the session that starts a road makes it: for the
// order the cart holds, made again once the cart holds another; the test plays the session.
// nullptr while the cart holds no order.
inline PaymentHandle& lastRoadPayment() {
  static PaymentHandle payment;
  return payment;
}
inline PaymentHandle roadPayment() {
  PaymentHandle& payment = lastRoadPayment();
  const auto& order = roadsRoot().cart().order();
  if (!order) return nullptr;
  if (!payment || payment->order != order) payment = CheckoutPayment::of(order);
  return payment;
}

