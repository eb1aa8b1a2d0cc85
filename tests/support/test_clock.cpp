#include "test_clock.h"

#include <algorithm>
#include <utility>

TestClock::TestClock(QDateTime start)
    : start_(start), nowMs_(start.toMSecsSinceEpoch()), now_(std::move(start)), nowOfMs_(nowMs_) {}

QDateTime TestClock::now() const {
  if (nowOfMs_ != nowMs_) {
    now_ = QDateTime::fromMSecsSinceEpoch(nowMs_);
    nowOfMs_ = nowMs_;
  }
  return now_;
}

void TestClock::setNow(const QDateTime& now) {
  nowMs_ = now.toMSecsSinceEpoch();
  now_ = now;
  nowOfMs_ = nowMs_;
}

void TestClock::restart() {
  // A sleeper woken by a dropped timer may set another on the way out.
  while (!timers_.empty()) std::exchange(timers_, {}).clear();
  elapsedMs_ = 0;
  setNow(start_);
}

Clock::TimerId TestClock::schedule(int ms, QObject* context, std::function<void()> fn) {
  const TimerId id = next_++;
  timers_.emplace(std::pair{elapsedMs_ + std::max(0, ms), id},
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
  const qint64 target = elapsedMs_ + ms;
  while (!timers_.empty() && timers_.begin()->first.first <= target) {
    auto node = timers_.extract(timers_.begin());
    nowMs_ += node.key().first - elapsedMs_;
    elapsedMs_ = node.key().first;
    Entry& entry = node.mapped();
    if (!entry.guarded || entry.context) entry.fn();
  }
  nowMs_ += target - elapsedMs_;
  elapsedMs_ = target;
}
