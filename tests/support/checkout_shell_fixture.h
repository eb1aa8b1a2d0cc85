#pragma once

// The kiosk window of ShellFixture with the fakes of the checkout's other servers beside its
// local server on the same address of its in-process network: the print server (5001), the
// QR-payment proxy (5012) and the messaging service (5011); and a cart with one priced order, as
// the ordering screens leave it.

#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

#include "fakes/fake_messaging_service.h"
#include "fakes/fake_print_server.h"
#include "fakes/fake_qr_proxy.h"
#include "model/order_entity.h"
#include "order_test_store.h"
#include "recorded_requests.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "ui/route_names.h"

// A customer's payment code as the scanner reads it.
inline const QString kScannedCode = QStringLiteral("28476519036627");

class CheckoutShell : public ShellFixture {
 public:
  explicit CheckoutShell(int hostNumber)
      : ShellFixture(hostNumber),
        print_(clock(), testHost(hostNumber), 5001),
        qr_(clock(), testHost(hostNumber), 5012),
        messaging_(clock(), testHost(hostNumber), 5011) {}

  QString prepare() override {
    if (QString why = ShellFixture::prepare(); !why.isEmpty()) return why;
    for (FakeServer* server : {&print_.server(), &qr_.server(), &messaging_.server()})
      attach(*server);
    return {};
  }

  // A set-up kiosk pointed at the fakes, with the branch the receipt message names.
  void useCheckoutKiosk() {
    useSetUpKiosk();
    SpUtil::putString("printerId", "printer-1");
    SpUtil::putString("qrPaymentProxyServer", qr_.baseUrl().toString().toStdString());
    SpUtil::putString("messageApiServer", messaging_.url().toString().toStdString());
    SpUtil::putString("branch", R"({"id":"branch-1","name":"Fern Cafe","street":"1 Main St",)"
                                R"("phone":"555-0100"})");
  }

  // A fresh window and fakes; the cart holds a take-out order of one burger (10.00 + 8.3 % tax).
  void makeCheckout(QSize size = QSize(540, 960)) {
    makeShell(size);
    resetFakes();
    CartProvider& cart = root().cart();
    cart.setTaxes(std::vector<std::shared_ptr<LeftmanuDataTaxes>>{storeTax(1, 8.3)});
    cart.setPromotions({});
    cart.initOrder(3);
    cart.addItem(menuItemOf({.id = 101, .price = 10.0, .taxIds = {1}, .name = "Burger"}));
    cart.addToCart();
  }

  // The fakes forget what they received and answer as they do at first.
  void resetFakes() {
    for (FakeServer* server : {&print_.server(), &qr_.server(), &messaging_.server()})
      server->clearRequests();
    qr_.setMode(FakeQrProxy::Mode::Success);
    qr_.setPendingPolls(2);
    qr_.setPayDelayMs(0);
    server().setRefuseOrders(false);
    for (auto route : {FakeLocalServer::Route::CreateOrder, FakeLocalServer::Route::UpdateOrder,
                       FakeLocalServer::Route::Invoice})
      server().setFault(route, FakeFault::None);
  }

  // Opens a route as the first screen and waits for its page.
  bool open(const QString& route, const QString& pageName) {
    runDetached(nullptr, "open the first screen", navigator()->push(route));
    return settleOn(pageName);
  }

  // Processes events and moves the clock in steps until done() or the limit of clock time.
  bool drive(const std::function<bool()>& done, int limitMs = 120000, int stepMs = 250) {
    for (int moved = 0;; moved += stepMs) {
      QCoreApplication::processEvents();
      navigator()->finishTransition();
      if (done()) return true;
      settle(done);
      if (done()) return true;
      if (moved >= limitMs) return false;
      clock().advance(stepMs);
    }
  }

  // Types a code into the QR screen's scanner field and ends it with Enter, as the scanner does.
  void scan(const QString& code) {
    auto* field = find<QLineEdit>("scannerField");
    QVERIFY(field);
    QTest::keyClicks(field, code);
    QTest::keyClick(field, Qt::Key_Return);
  }

  // The text of a visible label: on the screen on view first (a screen being closed may still
  // hold one of the same name), then on a dialog.
  QString text(const QString& name) const {
    QWidget* page = navigator()->currentPage();
    auto* label = page ? page->findChild<QLabel*>(name) : nullptr;
    if (!label || !label->isVisible()) label = find<QLabel>(name);
    return label && label->isVisible() ? label->text() : QString();
  }
  int openDialogs() const { return shell()->dialogs()->count(); }
  QString route() const { return shell()->currentRoute(); }

  // Requests of one method and path on a fake.
  static int count(const std::vector<RecordedRequest>& all, QByteArrayView method,
                   const QString& path) {
    return int(requestsTo(all, method, path).size());
  }
  int orderPosts() { return count(server().requests(), "POST", "/api/Orders"); }
  int invoicePosts() { return count(server().requests(), "POST", "/api/invoices"); }
  int payRequests() const { return count(qr_.requests(), "POST", "/pay"); }
  // Every log line the kiosk posted, as text.
  std::string allLogText() {
    std::string all;
    for (const auto& line : server().logLines()) all += line.message.dump() + "\n";
    return all;
  }

  FakePrintServer& print() { return print_; }
  FakeQrProxy& qr() { return qr_; }
  FakeMessagingService& messaging() { return messaging_; }

 private:
  FakePrintServer print_;
  FakeQrProxy qr_;
  FakeMessagingService messaging_;
};
