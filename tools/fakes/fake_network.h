#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>

#include "fakes/observed_network.h"

class Clock;
class FakeNetworkReply;
class FakeServer;
struct FakeReply;

// The network of the tests, inside the process: a request goes to the FakeServer attached at its
// scheme, host and port, which records it and answers from its scripts; an address without a
// server refuses the connection, and a server's connect fault fails it as that says, before the
// request reaches the server. A reply tells when its request has reached the server
// (BoundedNetwork::requestWritten). No socket is opened. Every step runs on the event loop after
// the call that started the request, and a scripted delay waits on the clock it is given (the
// kiosk's), so one clock governs time-outs and answers. An endless answer drips on the clock or
// floods as the event loop turns, until the client gives up. A dropped request is sent once more
// (unless its body cannot be read again) before it fails, and redirects follow the request's
// policy, as in Qt's network.
class FakeNetwork : public ObservedNetwork {
  Q_OBJECT
 public:
  explicit FakeNetwork(Clock& clock, QObject* parent = nullptr);

  // Serves the server's address from now on (a later server on the same address replaces it).
  void attach(FakeServer& server);
  void detach(FakeServer& server);

  // No step is waiting on the event loop: every request has reached its server, and every answer
  // not held back on the clock or by silence has arrived.
  bool idle() const { return queued_ == 0; }
  // Processes events until idle for a few turns in a row, so that what the client does about an
  // answer (an abort it queued, the next request) has its turns too; stops early once done()
  // holds. False when the turns ran out first.
  bool settle(const std::function<bool()>& done = {}, int maxTurns = 1000);
  // While on, the servers take each request as they would and their answers are held back: the
  // requests that start meanwhile stay in flight until the client gives them up.
  void setHoldAnswers(bool hold) { holdAnswers_ = hold; }

 protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                               QIODevice* body) override;

 private:
  struct Exchange;
  void post(std::function<void()> step);
  void send(QPointer<FakeNetworkReply> reply, Exchange exchange);
  void deliver(QPointer<FakeNetworkReply> reply, Exchange exchange, const FakeReply& answer);
  // The endless answers, as the socket path sends them: a byte every everyMs on the clock, or
  // blocks of the body as fast as the event loop turns.
  void drip(QPointer<FakeNetworkReply> reply, QByteArray body, qsizetype next, int everyMs);
  void flood(QPointer<FakeNetworkReply> reply, QByteArray block, qint64 sent);
  FakeServer* serverAt(const QUrl& url) const;

  Clock& clock_;
  std::map<QString, QPointer<FakeServer>> servers_;  // by "scheme://host:port"
  int queued_ = 0;
  bool holdAnswers_ = false;
};
