#include "services/request_deadline.h"

#include <QNetworkReply>
#include <algorithm>

RequestDeadline::RequestDeadline(Clock& clock, QNetworkReply* reply, int sendMs, int receiveMs,
                                 qint64 deadlineAt)
    : reply_(reply),
      sendMs_(sendMs),
      receiveMs_(receiveMs),
      deadlineAt_(deadlineAt),
      clock_(clock) {}

qint64 RequestDeadline::at(const Clock& clock, qint64 ms) { return clock.elapsedMs() + ms; }

void RequestDeadline::startSend() {
  sending_ = true;
  arm(sendMs_);
}

void RequestDeadline::startReceive() {
  sending_ = false;
  receiving_ = true;
  arm(receiveMs_);
}

void RequestDeadline::headBegun() {
  if (headMs_ > 0 && !headArrived_ && headAt_ < 0) headAt_ = at(clock_, headMs_);
  dataArrived();
}

void RequestDeadline::interimHeadArrived() {
  headAt_ = -1;
  dataArrived();
}

void RequestDeadline::headArrived() {
  headArrived_ = true;
  headAt_ = -1;
}

void RequestDeadline::dataArrived() {
  if (sending_ || !receiving_)
    startReceive();
  else
    arm(receiveMs_);
}

void RequestDeadline::uploaded(qint64 sent, qint64 total) {
  if (sending_ && total > 0 && sent >= total) startReceive();
}

void RequestDeadline::finish() {
  stop();
  sending_ = false;
}

void RequestDeadline::stop() {
  if (timer_ != 0) clock_.cancel(timer_);
  timer_ = 0;
}

void RequestDeadline::arm(int idleMs) {
  const qint64 until = headAt_ >= 0 ? std::min(deadlineAt_, headAt_) : deadlineAt_;
  const qint64 left = std::max<qint64>(0, until - clock_.elapsedMs());
  start(int(std::min<qint64>(idleMs, left)), idleMs);
}

void RequestDeadline::start(int ms, int graceMs) {
  stop();
  QPointer<QNetworkReply> reply = reply_;
  timer_ = clock_.schedule(ms, &context_, [this, reply, graceMs] {
    timer_ = 0;
    if (!reply) return;
    // A reply that has failed by itself has its end queued already, and aborting it would
    // report a second error: it gets one more idle period to end before the time-out ends it.
    if (reply->error() != QNetworkReply::NoError && !graceGiven_) {
      graceGiven_ = true;
      start(graceMs, graceMs);
      return;
    }
    timedOut_ = true;
    // abort() finishes the reply at once; this object may be gone afterwards.
    reply->abort();
  });
}
