#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_fault.h"
#include "fakes/fake_server.h"
#include "generated/json/base/json.h"

// The point-of-sale API of the local server (port 5000): store download, orders, invoices,
// terminal registration, the remote log, and any images put on it.
class FakeLocalServer {
 public:
  enum class Route { Store, CreateOrder, UpdateOrder, Invoice, Terminal, Log };

  struct LogLine {
    QString level;  // "info" or "error"
    Json message;   // the posted JSON value; a string when the body was not JSON
  };

  explicit FakeLocalServer(Clock& clock, QHostAddress address, quint16 port = 5000);

  bool listen() { return server_.listen(); }
  QString errorString() const { return server_.errorString(); }
  FakeServer& server() { return server_; }
  const std::vector<RecordedRequest>& requests() const { return server_.requests(); }
  QUrl url(const QString& path = QStringLiteral("/")) const { return server_.url(path); }

  // The store download answered for every branch id.
  void setStore(Json store) {
    store_ = std::move(store);
    storeBytes_.clear();
  }
  // Reads the store from a JSON file; false (and why in *error) when it cannot.
  bool loadStoreFile(const QString& path, QString* error = nullptr);
  const Json& store() const { return store_; }

  // The sequence number the next created order gets (then counting up); 1001 at first.
  void setNextSequenceNumber(qint64 next) { nextSeq_ = next; }
  // Order creation answers 0: the server did not create the order.
  void setRefuseOrders(bool refuse) { refuseOrders_ = refuse; }
  // Orders created or updated, by order id: the last body received.
  const std::map<std::string, Json>& orders() const { return orders_; }
  // Invoice posts accepted, in arrival order.
  const std::vector<Json>& invoices() const { return invoices_; }

  // The name answered by terminal registration; sent as plain text unless asJson.
  void setTerminalName(QString name, bool asJson = false) {
    terminalName_ = std::move(name);
    terminalNameAsJson_ = asJson;
  }

  const std::vector<LogLine>& logLines() const { return logLines_; }
  // A log line the handler gives an answer for gets that answer (a refusal, a drop, silence)
  // and is not taken; the others are taken as before. Faults of Route::Log come first.
  using LogAnswer = std::function<std::optional<FakeReply>(const Json& message)>;
  void setLogAnswer(LogAnswer answer) { logAnswer_ = std::move(answer); }

  // Serves bytes (a PNG unless told otherwise) at GET path.
  void serveImage(const QString& path, QByteArray bytes, QByteArray contentType = "image/png");

  void setFault(Route route, FakeFault fault) { faults_[route] = fault; }
  void setFaultEverywhere(FakeFault fault);
  // How long a Slow answer waits on the kiosk clock; 30 s at first.
  void setSlowDelayMs(int ms) { slowMs_ = ms; }

 private:
  FakeFault fault(Route route) const;
  // A fault that replaces the answer: the request then changes nothing on the server.
  bool failing(Route route) const;
  FakeReply reply(Route route, FakeReply normal) const;
  FakeReply store(const RecordedRequest& request) const;
  FakeReply createOrder(const RecordedRequest& request);
  FakeReply updateOrder(const RecordedRequest& request);
  FakeReply invoice(const RecordedRequest& request);
  FakeReply terminal(const RecordedRequest& request) const;
  FakeReply log(const RecordedRequest& request, const char* level);

  FakeServer server_;
  Json store_ = Json::object();
  mutable QByteArray storeBytes_;  // store_ as answered, written at its first download
  qint64 nextSeq_ = 1001;
  bool refuseOrders_ = false;
  std::map<std::string, Json> orders_;
  std::map<std::string, qint64> seqById_;
  std::vector<Json> invoices_;
  QString terminalName_ = QStringLiteral("KIOSK-1");
  bool terminalNameAsJson_ = false;
  std::vector<LogLine> logLines_;
  LogAnswer logAnswer_;
  std::map<Route, FakeFault> faults_;
  int slowMs_ = 30000;
};
