#pragma once

#include <QHostAddress>
#include <QString>
#include <QUrl>
#include <vector>

#include "fakes/fake_fault.h"
#include "fakes/fake_server.h"
#include "generated/json/base/json.h"

// The maker's messaging service: POST to its address itself with {"type", "to", "message",
// "subject"}; type "text" sends a text message to a phone number, "email" an e-mail.
class FakeMessagingService {
 public:
  struct Message {
    QString type;
    QString to;
    QString message;
    QString subject;
  };

  // path: the address's path, "/" unless the kiosk is configured otherwise.
  FakeMessagingService(Clock& clock, QHostAddress address, quint16 port,
                       QString path = QStringLiteral("/"));

  bool listen() { return server_.listen(); }
  QString errorString() const { return server_.errorString(); }
  FakeServer& server() { return server_; }
  const std::vector<RecordedRequest>& requests() const { return server_.requests(); }
  // The address to configure in the kiosk.
  QUrl url() const { return server_.url(path_); }

  // Messages accepted, in arrival order.
  const std::vector<Message>& sent() const { return sent_; }

  void setFault(FakeFault fault) { fault_ = fault; }
  void setSlowDelayMs(int ms) { slowMs_ = ms; }

 private:
  FakeReply receive(const RecordedRequest& request);

  FakeServer server_;
  QString path_;
  std::vector<Message> sent_;
  FakeFault fault_ = FakeFault::None;
  int slowMs_ = 30000;
};
