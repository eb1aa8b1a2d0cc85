#include "test_clock.h"

#include <utility>

TestClock::TestClock(QDateTime start) : start_(start), now_(std::move(start)) {}

void TestClock::restart() {
  // A sleeper woken by a dropped timer may set another on the way out.
  while (!timers_.empty()) std::exchange(timers_, {}).clear();
  now_ = start_;
}

Clock::TimerId TestClock::schedule(int ms, QObject* context, std::function<void()> fn) {
  const TimerId id = next_++;
  timers_.emplace(std::pair{now_.toMSecsSinceEpoch() + std::max(0, ms), id},
                  Entry{context, context != nullptr, std::move(fn)});
  return id;
}

void TestClock::cancel(TimerId id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first.second == id) {
      timers_.erase(it);
      return;
    }
  }
}

void TestClock::advance(qint64 ms) {
  const qint64 target = now_.toMSecsSinceEpoch() + ms;
  while (!timers_.empty() && timers_.begin()->first.first <= target) {
    auto node = timers_.extract(timers_.begin());
    now_ = QDateTime::fromMSecsSinceEpoch(node.key().first);
    Entry& entry = node.mapped();
    if (!entry.guarded || entry.context) entry.fn();
  }
  now_ = QDateTime::fromMSecsSinceEpoch(target);
}
