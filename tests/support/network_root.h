#pragma once

#include <QCoreApplication>
#include <functional>
#include <utility>

#include "coro_test.h"
#include "fakes/fake_network.h"
#include "fakes/fake_server.h"
#include "route/kiosk_root.h"
#include "test_clock.h"

// Processes the events until every request on the network has ended; false when one is still
// open (held by the clock or by silence) after the guard's real time.
inline bool requestsEnded(FakeNetwork& network, int limitMs = kSpinLimitMs) {
  return spinUntil(
      [&network] {
        network.settle();
        return network.openReplies() == 0;
      },
      limitMs);
}

// Requests still open (held silent, or waiting on the clock) end by their time-outs: the clock
// moves on a second at a time, for at most that many seconds, until none is left, so that none
// outlives its test.
inline void endRequests(FakeNetwork& network, TestClock* clock, int seconds) {
  network.settle();
  for (int second = 0; clock && second < seconds && network.openReplies() > 0; ++second) {
    clock->advance(1000);
    network.settle();
  }
}

// A composition root whose network is in-process: the fakes attached to it answer the kiosk's
// requests without a socket, on the kiosk clock (the test's clock, which the root, its network
// and the fakes are all given). For the tests of services and roads that run without a window.
class NetworkRoot {
 public:
  explicit NetworkRoot(TestClock& clock, KioskRoot::Options options = {})
      : clock_(clock), network_(clock), root_(onNetwork(options, network_, clock)) {}
  // One root for the whole test program, made on first use (on the settings table of that file)
  // and kept to its end, as a kiosk keeps its root: what a test case sets up on it
  // (translations, the cart, the settings) stays for the next one. It runs on programClock().
  static NetworkRoot& forProgram(const QString& settingsFile = {}) {
    static NetworkRoot* root = nullptr;
    if (!root) {
      KioskRoot::Options options;
      options.settingsFile = settingsFile;
      root = new NetworkRoot(programClock(), options);
      // Goes with the application, before the event machinery its parts run on.
      qAddPostRoutine([] { delete std::exchange(root, nullptr); });
    }
    return *root;
  }
  // The clock of the program's root, for the whole run: the one its tests move, and the one their
  // fakes are given.
  static TestClock& programClock() {
    static TestClock clock;
    return clock;
  }
  ~NetworkRoot() { endRequests(); }
  NetworkRoot(const NetworkRoot&) = delete;
  NetworkRoot& operator=(const NetworkRoot&) = delete;

  // Serves the fake's address from now on.
  void attach(FakeServer& server) { network_.attach(server); }
  // Processes the events until no request waits for a turn of the event loop: every answer
  // that does not wait on the clock has arrived.
  bool settle(const std::function<bool()>& done = {}) { return network_.settle(done); }
  bool requestsEnded(int limitMs = kSpinLimitMs) { return ::requestsEnded(network_, limitMs); }
  void endRequests() { ::endRequests(network_, &clock_, 200); }

  TestClock& clock() { return clock_; }
  FakeNetwork& network() { return network_; }
  KioskRoot& root() { return root_; }

 private:
  static KioskRoot::Options onNetwork(KioskRoot::Options options, FakeNetwork& network,
                                      TestClock& clock) {
    options.network = &network;
    options.clock = &clock;
    return options;
  }

  TestClock& clock_;
  FakeNetwork network_;
  KioskRoot root_;
};
