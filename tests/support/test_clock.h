#pragma once

#include <map>
#include <utility>

#include "foundation/clock.h"

// Virtual time for tests: nothing fires until advance() moves the clock past it. Handed to what
// the test makes, as the kiosk's clock. Destroyed or restarted, it drops its timers unfired.
class TestClock final : public Clock {
 public:
  explicit TestClock(QDateTime start = QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  QDateTime now() const override;
  qint64 nowMs() const override { return nowMs_; }
  qint64 elapsedMs() const override { return elapsedMs_; }
  TimerId schedule(int ms, QObject* context, std::function<void()> fn) override;
  void cancel(TimerId id) override;

  // Moves time forward by ms, the wall clock with it, firing every timer that falls due on the
  // way, in order.
  void advance(qint64 ms);
  // Sets the wall clock, forward or back, as staff or the network time would: elapsed time and
  // the timers on it stay where they are.
  void setNow(const QDateTime& now);
  int pending() const { return int(timers_.size()); }
  // How long until the next timer falls due; -1 when none is pending.
  qint64 nextDueIn() const {
    return timers_.empty() ? -1 : timers_.begin()->first.first - elapsedMs_;
  }
  // As a new clock: back at its start, with nothing pending (for a clock that outlives what
  // each test makes on it). Its timer ids go on counting: an old one cancels nothing new.
  void restart();

 private:
  struct Entry {
    QPointer<QObject> context;
    bool guarded;
    std::function<void()> fn;
  };
  QDateTime start_;
  qint64 nowMs_;
  qint64 elapsedMs_ = 0;
  // now() as last asked for: a local time costs the C library a look at the time zone file.
  mutable QDateTime now_;
  mutable qint64 nowOfMs_;  // the nowMs_ that now_ stands for
  TimerId next_ = 1;
  std::map<std::pair<qint64, TimerId>, Entry> timers_;  // (due on elapsed time, id)
};
