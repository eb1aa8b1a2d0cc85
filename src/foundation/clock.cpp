#include "foundation/clock.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Held by the clock with the timer: wakes the sleeper when the timer fires, or, when the clock
// drops the timer unfired (a clock that goes away), as it is destroyed.
struct SleepWaker {
  std::coroutine_handle<> sleeper;
  bool* dropped = nullptr;  // in the sleeper's frame
  SleepWaker() = default;
  SleepWaker(const SleepWaker&) = delete;
  SleepWaker& operator=(const SleepWaker&) = delete;
  ~SleepWaker() { wake(true); }
  void wake(bool drop) {
    if (!sleeper) return;
    *dropped = drop;
    std::exchange(sleeper, {}).resume();
  }
};

struct SleepDropped : std::runtime_error {
  SleepDropped() : std::runtime_error("sleep dropped by its clock") {}
};

}  // namespace

// Throws when the clock drops the timer unfired (it goes away first), so the sleeper ends instead
// of staying suspended for good.
QCoro::Task<> Clock::sleep(int ms) {
  struct Awaiter {
    Clock& clock;
    int ms;
    bool* dropped;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
      auto waker = std::make_shared<SleepWaker>();
      waker->sleeper = handle;
      waker->dropped = dropped;
      clock.schedule(ms, nullptr, [waker] { waker->wake(false); });
    }
    void await_resume() const noexcept {}
  };
  bool dropped = false;
  co_await Awaiter{*this, ms, &dropped};
  if (dropped) throw SleepDropped();
}

SystemClock::~SystemClock() {
  // A sleeper woken by a dropped timer may set another on the way out.
  while (!timers_.empty())
    for (auto& [id, timer] : std::exchange(timers_, {})) delete timer.data();
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

qint64 SystemClock::elapsedMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Qt's timers run on the system's monotonic clock, as elapsedMs() does.
Clock::TimerId SystemClock::schedule(int ms, QObject* context, std::function<void()> fn) {
  const TimerId id = next_++;
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  timers_.emplace(id, timer);
  QPointer<QObject> guard = context;
  const bool guarded = context != nullptr;
  QObject::connect(timer, &QTimer::timeout, [this, id, timer, guard, guarded, fn = std::move(fn)] {
    // A timer cancelled after its time-out was already on its way does not fire.
    if (timers_.erase(id) == 0) return;
    timer->deleteLater();
    if (!guarded || guard) fn();
  });
  timer->start(std::max(0, ms));
  return id;
}

void SystemClock::cancel(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (auto* timer = static_cast<QTimer*>(it->second.data())) {
    timer->stop();
    timer->deleteLater();
  }
  timers_.erase(it);
}

void ClockTimer::start() {
  stop();
  arm();
}

void ClockTimer::stop() {
  if (id_ != 0) clock_.cancel(id_);
  id_ = 0;
}

void ClockTimer::arm() {
  id_ = clock_.schedule(interval_, this, [this] {
    id_ = 0;
    if (!singleShot_) arm();
    Q_EMIT timeout();
  });
}
