#pragma once

#include <functional>

#include "coro_test.h"
#include "services/api_client.h"

// Real time for requests in flight before a test moves the clock: every body is sent first (a
// send time-out of a few clock milliseconds must not fire because the machine is busy), then
// answers get up to answerMs, and a request that an answer started sends its body too. Call it
// right before the clock moves, after any other processing of events.
inline void letRequestsRun(const std::function<bool()>& done, int answerMs) {
  const auto bodiesSent = [&] { return done() || apiClient().sending() == 0; };
  spinUntil(bodiesSent);
  spinUntil([&] { return done() || apiClient().pending() == 0; }, answerMs);
  spinUntil(bodiesSent);
}
