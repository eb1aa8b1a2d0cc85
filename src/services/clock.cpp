#include "services/clock.h"

#include <QTimer>

namespace {
Clock* installed = nullptr;
}

Clock& Clock::instance() {
  static SystemClock system;
  return installed ? *installed : system;
}

void Clock::install(Clock* clock) { installed = clock; }

QCoro::Task<> Clock::sleep(int ms) {
  struct Awaiter {
    Clock& clock;
    int ms;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
      clock.schedule(ms, nullptr, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
  };
  co_await Awaiter{*this, ms};
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

Clock::TimerId SystemClock::schedule(int ms, QObject* context, std::function<void()> fn) {
  const TimerId id = next_++;
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  timers_.emplace(id, timer);
  QPointer<QObject> guard = context;
  const bool guarded = context != nullptr;
  QObject::connect(timer, &QTimer::timeout, [this, id, timer, guard, guarded, fn = std::move(fn)] {
    timers_.erase(id);
    timer->deleteLater();
    if (!guarded || guard) fn();
  });
  timer->start(std::max(0, ms));
  return id;
}

void SystemClock::cancel(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (it->second) it->second->deleteLater();
  timers_.erase(it);
}

void ClockTimer::start() {
  stop();
  arm();
}

void ClockTimer::stop() {
  if (id_ != 0) Clock::instance().cancel(id_);
  id_ = 0;
}

void ClockTimer::arm() {
  id_ = Clock::instance().schedule(interval_, this, [this] {
    id_ = 0;
    if (!singleShot_) arm();
    Q_EMIT timeout();
  });
}
