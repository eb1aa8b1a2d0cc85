#pragma once

#include <QNetworkProxy>

#include "fakes/observed_network.h"
#include "route/kiosk_root.h"

// A composition root whose client sends over real loopback sockets, through a network that
// knows its open replies: for the tests of the client layer and of the fakes on a socket, the
// places where only a socket shows the fault.
class SocketRoot {
 public:
  SocketRoot() : root_(onNetwork(network_)) {}
  SocketRoot(const SocketRoot&) = delete;
  SocketRoot& operator=(const SocketRoot&) = delete;

  ObservedNetwork& network() { return network_; }
  KioskRoot& root() { return root_; }

 private:
  static KioskRoot::Options onNetwork(ObservedNetwork& network) {
    network.setProxy(QNetworkProxy::NoProxy);  // every address is reached directly
    KioskRoot::Options options;
    options.network = &network;
    return options;
  }

  ObservedNetwork network_;
  KioskRoot root_;
};
