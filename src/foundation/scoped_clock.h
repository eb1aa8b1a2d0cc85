#pragma once

#include <QPointer>
#include <functional>
#include <unordered_map>

#include "foundation/clock.h"

// A clock over another that keeps the timers set through it, so that their owner can end them
// all at once: the composition root hands it to its parts and ends what they still wait for
// before it takes them down. A timer ended that way drops its function unfired, which wakes a
// sleeper with its drop (Clock::sleep throws), while everything the sleeper touches is alive.
class ScopedClock final : public Clock {
 public:
  // Runs on clock, which outlives it.
  explicit ScopedClock(Clock& clock) : clock_(clock) {}
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
  ~ScopedClock() override { dropPending(); }

  QDateTime now() const override { return clock_.now(); }
  qint64 nowMs() const override { return clock_.nowMs(); }
  qint64 elapsedMs() const override { return clock_.elapsedMs(); }
  TimerId schedule(int ms, QObject* context, std::function<void()> fn) override;
  void cancel(TimerId id) override;

  // Drops every timer still pending, unfired; how many there were. What the dropped functions
  // set meanwhile stays pending.
  int dropPending();
  int pending() const { return int(timers_.size()); }

 private:
  struct Timer {
    Clock::TimerId inner;
    QPointer<QObject> context;
    bool guarded;
    std::function<void()> fn;
  };
  void fire(TimerId id);

  Clock& clock_;
  TimerId next_ = 1;
  std::unordered_map<TimerId, Timer> timers_;
};
