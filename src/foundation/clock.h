#pragma once

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <unordered_map>

// The one source of time and timers, handed to whatever keeps time. Production runs on Qt timers;
// tests hand in a virtual clock and move time forward without waiting.
//
// Two readings: the wall clock (now(), nowMs()) for the moments shown or stored, which staff or
// the network time may set forward or back; and elapsed time (elapsedMs()) for spans, deadlines,
// time-outs and frames, which only runs forward. Timers run on elapsed time.
class Clock {
 public:
  using TimerId = std::uint64_t;

  virtual ~Clock() = default;

  virtual QDateTime now() const = 0;
  // The wall clock in milliseconds since the epoch, without the local-time conversion that
  // now() carries: for stored moments.
  virtual qint64 nowMs() const = 0;
  // Milliseconds of elapsed time from an arbitrary start; a step of the wall clock leaves it be.
  virtual qint64 elapsedMs() const = 0;
  // Runs fn once after ms milliseconds of elapsed time, unless cancelled first or context (when
  // given) is destroyed first.
  virtual TimerId schedule(int ms, QObject* context, std::function<void()> fn) = 0;
  virtual void cancel(TimerId id) = 0;

  // co_await clock.sleep(2000);
  QCoro::Task<> sleep(int ms);
};

class SystemClock final : public Clock {
 public:
  SystemClock() = default;
  SystemClock(const SystemClock&) = delete;
  SystemClock& operator=(const SystemClock&) = delete;
  // The timers still pending go with it, unfired.
  ~SystemClock() override;

  QDateTime now() const override;
  qint64 nowMs() const override;
  qint64 elapsedMs() const override;
  TimerId schedule(int ms, QObject* context, std::function<void()> fn) override;
  void cancel(TimerId id) override;

 private:
  TimerId next_ = 1;
  std::unordered_map<TimerId, QPointer<QObject>> timers_;
};

// A restartable timer on the clock, for screens: idle countdowns, repeats, carousels.
class ClockTimer : public QObject {
  Q_OBJECT
 public:
  ClockTimer(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}
  ~ClockTimer() override { stop(); }

  void setInterval(int ms) { interval_ = ms; }
  void setSingleShot(bool singleShot) { singleShot_ = singleShot; }
  bool isActive() const { return id_ != 0; }

  void start();
  void start(int ms) {
    interval_ = ms;
    start();
  }
  void stop();

 Q_SIGNALS:
  void timeout();

 private:
  void arm();

  Clock& clock_;
  int interval_ = 0;
  bool singleShot_ = false;
  Clock::TimerId id_ = 0;
};
