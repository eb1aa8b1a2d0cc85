#pragma once

#include <functional>
#include <utility>

// Ends the program with an exit code: the event loop stops at once and main returns the code,
// unless another ending was given (the process then lives on and the code can be checked).
class ProcessExit {
 public:
  using Ending = std::function<void(int code)>;

  // An empty ending: the real one.
  explicit ProcessExit(Ending ending = {}) : ending_(std::move(ending)) {}

  void exit(int code) const;

 private:
  Ending ending_;
};
