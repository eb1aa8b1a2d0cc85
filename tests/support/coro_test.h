#pragma once

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

// Drives coroutines from a test without a nested event loop: the test keeps control, processes
// events until the task is done, and may move a TestClock in between. The real-time limit is
// only a guard against a hung test, never part of what a test checks.
inline constexpr int kSpinLimitMs = 10000;

// Processes events until done() holds; false when the guard ran out first.
inline bool spinUntil(const std::function<bool()>& done, int limitMs = kSpinLimitMs) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done()) {
    if (elapsed.hasExpired(limitMs)) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::yield();
  }
  return true;
}

// Starts a task at once and keeps its outcome: the value or the exception.
//   TaskRun run(api.get(url));
//   clock.advance(1000);
//   QVERIFY(run.wait());
//   auto* error = run.errorAs<ApiError>();
template <class T>
class TaskRun {
 public:
  explicit TaskRun(QCoro::Task<T> task) : state_(std::make_shared<State>()) {
    drive(std::move(task), state_);
  }

  bool done() const { return state_->done; }
  // Processes events until the task is done; false when the guard ran out.
  bool wait(int limitMs = kSpinLimitMs) const {
    auto state = state_;
    return spinUntil([state] { return state->done; }, limitMs);
  }

  const std::optional<T>& value() const { return state_->value; }
  std::exception_ptr error() const { return state_->error; }
  // The exception when it is an E, else nullptr; it lives as long as this run.
  template <class E>
  const E* errorAs() const {
    if (!state_->error) return nullptr;
    try {
      std::rethrow_exception(state_->error);
    } catch (const E& e) {
      return &e;
    } catch (...) {
    }
    return nullptr;
  }

 private:
  struct State {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
  };

  static QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<State> state) {
    try {
      state->value.emplace(co_await std::move(task));
    } catch (...) {
      state->error = std::current_exception();
    }
    state->done = true;
  }

  std::shared_ptr<State> state_;
};

// A task without a value as one that answers true when it has run to its end (for TaskRun).
inline QCoro::Task<bool> completed(QCoro::Task<> task) {
  co_await std::move(task);
  co_return true;
}

// Runs a task to its end; the value, or nullopt when it failed (its exception in *error) or the
// guard ran out.
template <class T>
std::optional<T> runTask(QCoro::Task<T> task, std::exception_ptr* error = nullptr) {
  TaskRun<T> run(std::move(task));
  run.wait();
  if (error) *error = run.error();
  return run.value();
}
