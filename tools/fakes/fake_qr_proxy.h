#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_server.h"
#include "generated/json/base/json.h"

// The maker's proxy for Citcon QR payments: POST <base>/pay, <base>/inquiry and <base>/cancel,
// each answered with the 12-key Citcon answer whose values are all texts.
class FakeQrProxy {
 public:
  // What a payment does; fixed for a transaction when its pay request arrives.
  enum class Mode {
    Success,               // paid at once: code "00", result "success"
    PendingThenSuccess,    // "09" pending for pendingPolls inquiries, then paid
    PendingThenCancelled,  // "09" pending for pendingPolls inquiries, then result "cancelled"
    PendingForever,        // "09" until cancelled
    InvalidCode,           // code "02"
    Declined,              // code "05", result "fail"
    Cancelled,             // code "89", result "cancelled"
    ServerError,           // 500 on every request
    Drop,                  // connection closed on every request
    ByCode,                // the code's first two digits choose, as the proxy's codes read:
                           // "02" invalid, "05" declined, "89" cancelled, "09" pending then
                           // paid; any other code is paid at once (the demo)
  };

  enum class State { Pending, Paid, Cancelled, Failed };

  struct Transaction {
    std::string id;
    std::string merchant;
    Json payRequest;
    Mode mode;
    State state;
    int pollsLeft;  // pending inquiry answers still to give
    int inquiries = 0;
  };

  // basePath: the path the kiosk puts before "/pay" etc. ("" or e.g. "/payment/citcon").
  FakeQrProxy(Clock& clock, QHostAddress address, quint16 port, QString basePath = {});

  bool listen() { return server_.listen(); }
  QString errorString() const { return server_.errorString(); }
  FakeServer& server() { return server_; }
  const std::vector<RecordedRequest>& requests() const { return server_.requests(); }
  // The base address to configure in the kiosk, with a trailing "/".
  QUrl baseUrl() const;

  void setMode(Mode mode) { mode_ = mode; }
  // What a code does under Mode::ByCode.
  static Mode modeOfCode(const std::string& code);
  // How long the answer to a pay request waits on the kiosk clock (the transaction is made at
  // once); 0 at first.
  void setPayDelayMs(int ms) { payDelayMs_ = ms; }
  // Pending answers before a pending payment ends; 2 at first.
  void setPendingPolls(int polls) { pendingPolls_ = polls; }

  // Transactions by transaction id.
  const std::map<std::string, Transaction>& transactions() const { return transactions_; }

 private:
  FakeReply pay(const RecordedRequest& request);
  FakeReply inquiry(const RecordedRequest& request);
  FakeReply cancel(const RecordedRequest& request);
  std::optional<FakeReply> failure() const;
  // The transaction named by an inquiry or cancel body, or nullptr.
  Transaction* find(const Json& body);

  FakeServer server_;
  QString basePath_;
  Mode mode_ = Mode::Success;
  int pendingPolls_ = 2;
  int payDelayMs_ = 0;
  int count_ = 0;
  std::map<std::string, Transaction> transactions_;
};
Q_DECLARE_METATYPE(FakeQrProxy::Mode)
