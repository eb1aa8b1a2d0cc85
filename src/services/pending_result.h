#pragma once

// Kept first: moc parses the standard coroutine headers only after QCoro's.
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A value that arrives later, once, and that any number of coroutines may co_await.
// Copies share the same slot. Waiters resume synchronously inside complete().
template <class T>
class PendingResult {
 public:
  PendingResult() : state_(std::make_shared<State>()) {}

  bool isDone() const { return state_->value.has_value(); }
  // Stores the value and resumes every waiter; later calls are ignored.
  void complete(T value) {
    if (state_->value) return;
    state_->value.emplace(std::move(value));
    auto waiters = std::exchange(state_->waiters, {});
    auto keep = state_;  // a waiter may drop the last other copy
    for (auto handle : waiters) handle.resume();
  }

  auto operator co_await() const noexcept {
    struct Awaiter {
      std::shared_ptr<State> state;
      bool await_ready() const noexcept { return state->value.has_value(); }
      void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
      T await_resume() const { return *state->value; }
    };
    return Awaiter{state_};
  }

 private:
  struct State {
    std::optional<T> value;
    std::vector<std::coroutine_handle<>> waiters;
  };
  std::shared_ptr<State> state_;
};
