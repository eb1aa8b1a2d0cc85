#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "generated/json/base/json.h"

class Clock;
class QNetworkReply;
class QTcpSocket;

// One request as the fake server received it.
struct RecordedRequest {
  QByteArray method;
  QString path;
  QUrlQuery query;
  QList<std::pair<QByteArray, QByteArray>> headers;  // in arrival order
  QByteArray body;

  // The first header of that name (any case); empty when absent.
  QByteArray header(QByteArrayView name) const;
  // The body parsed as JSON; null when it is not JSON.
  Json json() const;
};

// A scripted answer.
struct FakeReply {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "application/json";
  int delayMs = 0;        // waited on the kiosk clock before answering
  bool drop = false;      // close the connection without answering
  bool silent = false;    // keep the connection open and never answer
  bool halfBody = false;  // announce the whole body, send half of it (at least a byte short), close
  // Chunked, one byte of the body every dripMs on the kiosk clock, round and round, for ever.
  int dripMs = 0;
  // Chunked, the body over and over as fast as the client takes it (up to 512 MiB, then it falls
  // silent), never ending.
  bool flood = false;
  // Announced as the length in place of the body's own; after the body the connection stays
  // open and silent.
  qint64 claimedLength = -1;
  QList<std::pair<QByteArray, QByteArray>> headers;  // extra answer headers

  static FakeReply json(const Json& value, int status = 200);
  static FakeReply text(QByteArray body, int status = 200);
  // A 3xx answer with a Location header and no body.
  static FakeReply redirect(const QUrl& location, int status = 302);
  // Well-formed JSON of depth nested lists: "[[...]]".
  static FakeReply deepJson(int depth);
  static FakeReply silence();
  // A JSON-typed answer that never ends: dripped (dripMs > 0) or flooded.
  static FakeReply endless(int dripMs);
  // Announces length bytes, sends none of them and stays silent.
  static FakeReply announcing(qint64 length);

  // The body as it goes out (half of it for halfBody) and the length the answer announces.
  QByteArray sentBody() const;
  qsizetype announcedLength() const;
};

// http://address:port/path, the address of a path on a fake.
QUrl fakeUrl(const QHostAddress& address, quint16 port, const QString& path);

// The reason phrase of a status line ("Not Found"); "Status" for one without a phrase here.
QByteArray httpReasonPhrase(int status);
Q_DECLARE_METATYPE(FakeReply)

// How a connection to a server fails before any byte of a request reaches it.
enum class FakeConnectFault {
  None,          // connections are taken
  Refused,       // refused, as by a server that is down
  HostNotFound,  // the server's host name does not resolve
  Timeout,       // the connection never completes: the client's time-out ends the request
  TlsRefused,    // the TLS handshake is refused
};
Q_DECLARE_METATYPE(FakeConnectFault)

// An HTTP server on a loopback address that answers from a script and records every request.
// Used by the tests and by the demo, which runs it for a long time on the system clock. It
// answers on a socket once it listens, or without one through a FakeNetwork it is attached to.
// Its delays and drips wait on the clock it is given: the kiosk's.
class FakeServer : public QAbstractHttpServer {
  Q_OBJECT
 public:
  using Handler = std::function<FakeReply(const RecordedRequest&)>;

  FakeServer(Clock& clock, QHostAddress address, quint16 port, QObject* parent = nullptr);

  Clock& clock() const { return clock_; }

  // Starts listening; on failure returns false and errorString() says why.
  bool listen();
  // A server switched off: it stops listening, so connections are refused (on a socket and
  // through a FakeNetwork), until it is switched on again on the same address and port.
  bool setDown(bool down);
  bool isDown() const { return down_; }
  // Through a FakeNetwork, each connection from now on fails so before the request reaches the
  // server (nothing is recorded), until FakeConnectFault::None; on a socket, see setDown.
  void setConnectFault(FakeConnectFault fault) { connectFault_ = fault; }
  FakeConnectFault connectFault() const {
    return down_ ? FakeConnectFault::Refused : connectFault_;
  }
  QString errorString() const { return error_; }
  quint16 port() const { return port_; }
  QHostAddress address() const { return address_; }
  // Another address, before listening or attaching.
  void setAddress(QHostAddress address) { address_ = std::move(address); }
  // Absolute address of a path on this server.
  QUrl url(const QString& path = QStringLiteral("/")) const;

  // Answers method + path with the handler; a path ending in "/*" matches every longer path
  // under it. Exact paths win over prefixes, longer prefixes over shorter; a later script for
  // the same route replaces the earlier one. Unscripted routes answer 404.
  void on(QByteArray method, QString path, Handler handler);
  void answer(QByteArray method, QString path, FakeReply reply);
  // Answers with the replies in order, then keeps repeating the last one.
  void answerSequence(QByteArray method, QString path, std::vector<FakeReply> replies);

  // The socketless path: records the request as the socket path does and returns the scripted
  // answer (the 404 of an unscripted route). The caller carries out its delay, drop or silence.
  FakeReply dispatch(RecordedRequest request);
  // A reply held open by a silent answer given without a socket: counted by silentConnections()
  // while it runs.
  void holdSilent(QNetworkReply* reply);

  // Forgets every script and recorded request.
  void reset() {
    routes_.clear();
    requests_.clear();
  }

  const std::vector<RecordedRequest>& requests() const { return requests_; }
  void clearRequests() { requests_.clear(); }
  // Oldest requests are forgotten beyond this many (long demo runs).
  void setRecordLimit(std::size_t limit) { recordLimit_ = limit; }
  // Connections (or socketless replies) held open by a silent answer that the client has not
  // closed yet.
  int silentConnections() const;

 Q_SIGNALS:
  void requestReceived();

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  const Handler* find(const QByteArray& method, const QString& path) const;
  // Records the request; the scripted answer, or nullopt for an unscripted route.
  std::optional<FakeReply> answerFor(RecordedRequest request);
  void hold(QObject* connection);
  void respond(QTcpSocket* socket, const FakeReply& reply);
  static void drip(Clock& clock, QPointer<QTcpSocket> socket, QByteArray body, qsizetype next,
                   int everyMs);
  static void flood(QTcpSocket* socket, QByteArray body);

  Clock& clock_;
  QHostAddress address_;
  quint16 port_;
  QString error_;
  bool down_ = false;
  FakeConnectFault connectFault_ = FakeConnectFault::None;
  std::map<std::pair<QByteArray, QString>, Handler> routes_;
  std::vector<RecordedRequest> requests_;
  std::size_t recordLimit_ = 10000;
  std::vector<QPointer<QObject>> silent_;  // sockets or socketless replies
};

// A listener that never takes its connections: the system completes them, but nothing is read or
// answered, so a request waits for ever and a large upload stalls once the buffers fill.
class FakeStalledServer : public QTcpServer {
  Q_OBJECT
 public:
  using QTcpServer::QTcpServer;
  bool listen(const QHostAddress& address, quint16 port) {
    if (!QTcpServer::listen(address, port)) return false;
    pauseAccepting();
    return true;
  }
};
