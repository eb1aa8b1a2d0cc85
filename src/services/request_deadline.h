#pragma once

#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include "foundation/clock.h"

class QNetworkReply;

// Send and receive time-outs of one request and its overall deadline, on the kiosk clock's
// elapsed time (a step of the wall clock moves neither): one timer, armed for whichever comes
// first; when it fires the reply is aborted and timedOut() holds. The send time-out runs until the
// body is sent, the receive time-out from then on, restarted by dataArrived(); the head deadline,
// when set, from each head's first byte to its end.
class RequestDeadline {
 public:
  // On clock, which outlives it; deadlineAt is the overall deadline (at()).
  RequestDeadline(Clock& clock, QNetworkReply* reply, int sendMs, int receiveMs, qint64 deadlineAt);
  ~RequestDeadline() { finish(); }
  RequestDeadline(const RequestDeadline&) = delete;
  RequestDeadline& operator=(const RequestDeadline&) = delete;

  // The moment ms from now in the clock's elapsed time, as a deadline.
  static qint64 at(const Clock& clock, qint64 ms);

  bool timedOut() const { return timedOut_; }
  // Each head (the answer's, and an interim answer's before it) must end within ms of its first
  // byte; 0: no limit of its own.
  void setHeadDeadline(int ms) { headMs_ = ms; }
  void headBegun();
  // An interim answer's head has ended: the next head has a deadline of its own.
  void interimHeadArrived();
  void headArrived();

  void startSend();
  // Body sent or answer begun: the receive time-out takes over.
  void startReceive();
  void dataArrived();
  void uploaded(qint64 sent, qint64 total);
  void finish();

 private:
  void stop();
  // The idle period, or less when the overall deadline comes first.
  void arm(int idleMs);
  void start(int ms, int graceMs);

  QPointer<QNetworkReply> reply_;
  int sendMs_;
  int receiveMs_;
  qint64 deadlineAt_;
  int headMs_ = 0;
  qint64 headAt_ = -1;  // while the head is awaited
  bool headArrived_ = false;
  QObject context_;  // ends the timer with this object
  Clock& clock_;
  Clock::TimerId timer_ = 0;
  bool sending_ = false;
  bool receiving_ = false;
  bool timedOut_ = false;
  bool graceGiven_ = false;
};
