#include "foundation/scoped_clock.h"

#include <utility>
#include <vector>

Clock::TimerId ScopedClock::schedule(int ms, QObject* context, std::function<void()> fn) {
  const TimerId id = next_++;
  // The context is checked here, so that the entry goes at its time whatever became of it.
  const Clock::TimerId inner = clock_.schedule(ms, nullptr, [this, id] { fire(id); });
  timers_.emplace(id, Timer{inner, context, context != nullptr, std::move(fn)});
  return id;
}

void ScopedClock::fire(TimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  Timer timer = std::move(it->second);
  timers_.erase(it);
  if (!timer.guarded || timer.context) timer.fn();
}

void ScopedClock::cancel(TimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  clock_.cancel(it->second.inner);
  const Timer dropped = std::move(it->second);
  timers_.erase(it);
}

int ScopedClock::dropPending() {
  std::vector<std::function<void()>> dropped;
  dropped.reserve(timers_.size());
  for (auto& [id, timer] : timers_) {
    clock_.cancel(timer.inner);
    dropped.push_back(std::move(timer.fn));
  }
  timers_.clear();
  const int count = int(dropped.size());
  // Dropped outside the table: a sleeper woken by its drop may set another timer.
  dropped.clear();
  return count;
}
