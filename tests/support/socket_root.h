#pragma once

#include <QNetworkProxy>

#include "fakes/observed_network.h"
#include "route/kiosk_root.h"
#include "test_clock.h"

// A composition root whose client sends over real loopback sockets, through a network that
// knows its open replies, on the test's clock: for the tests of the client layer and of the fakes
// on a socket, the places where only a socket shows the fault.
class SocketRoot {
 public:
  explicit SocketRoot(TestClock& clock) : root_(onNetwork(network_, clock)) {}
  SocketRoot(const SocketRoot&) = delete;
  SocketRoot& operator=(const SocketRoot&) = delete;

  ObservedNetwork& network() { return network_; }
  KioskRoot& root() { return root_; }

 private:
  static KioskRoot::Options onNetwork(ObservedNetwork& network, TestClock& clock) {
    network.setProxy(QNetworkProxy::NoProxy);  // every address is reached directly
    KioskRoot::Options options;
    options.network = &network;
    options.clock = &clock;
    return options;
  }

  ObservedNetwork network_;
  KioskRoot root_;
};
