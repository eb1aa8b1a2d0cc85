#pragma once

#include <QCoreApplication>
#include <functional>

#include "coro_test.h"
#include "services/api_client.h"

// Real time for requests in flight before a test moves the clock: the waiting events are
// processed, every body is sent (a send time-out of a few clock milliseconds must not fire
// because the machine is busy), answers get up to answerMs, and a request that an answer started
// sends its body too. Call it right before the clock moves, with no events processed in between.
inline void letRequestsRun(const std::function<bool()>& done, int answerMs) {
  QCoreApplication::processEvents();
  const auto bodiesSent = [&] { return done() || apiClient().sending() == 0; };
  spinUntil(bodiesSent);
  spinUntil([&] { return done() || apiClient().pending() == 0; }, answerMs);
  spinUntil(bodiesSent);
}
