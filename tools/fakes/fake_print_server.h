#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <map>
#include <vector>

#include "fakes/fake_fault.h"
#include "fakes/fake_server.h"
#include "generated/json/base/json.h"

// The print server of the local server (port 5001): renders an order slip or a receipt from the
// posted order or invoice and answers the envelope {code, message, data} with the picture as
// Base64 PNG text in data.
class FakePrintServer {
 public:
  enum class Route { Order, Invoice };

  struct Printed {
    Route route;
    QString printerId;
    QByteArray png;
  };

  explicit FakePrintServer(Clock& clock, QHostAddress address, quint16 port = 5001);

  bool listen() { return server_.listen(); }
  QString errorString() const { return server_.errorString(); }
  FakeServer& server() { return server_; }
  const std::vector<RecordedRequest>& requests() const { return server_.requests(); }
  QUrl url(const QString& path = QStringLiteral("/")) const { return server_.url(path); }

  // Printer ids it knows; any other id answers code 2 "Printer not found". Empty (the start):
  // every id is accepted.
  void setKnownPrinters(QStringList ids) { printers_ = std::move(ids); }
  // Pictures rendered, in request order.
  const std::vector<Printed>& printed() const { return printed_; }

  void setFault(Route route, FakeFault fault) { faults_[route] = fault; }
  void setSlowDelayMs(int ms) { slowMs_ = ms; }

  // The picture for a request body: an order slip ("order") or a receipt ("Invoice"), 576 dots
  // wide like an 80 mm printer.
  static QImage renderOrderSlip(const Json& order);
  static QImage renderReceipt(const Json& invoice, bool includeCardDetails);

 private:
  FakeReply print(Route route, const RecordedRequest& request);

  FakeServer server_;
  QStringList printers_;
  std::vector<Printed> printed_;
  std::map<Route, FakeFault> faults_;
  int slowMs_ = 30000;
};
