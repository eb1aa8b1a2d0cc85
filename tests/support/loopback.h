#pragma once

#include <QHostAddress>

#include "fakes/fake_server.h"
#include "platform/lan_scanner.h"

// 127.0.0.n. The local services sit on fixed ports 5000-5002; the tests that need them on a
// socket give every test file its own loopback address and move on to the next one when another
// run holds it (listenOnFreeHost).
inline QHostAddress testHost(int n) {
  return QHostAddress(quint32((127u << 24) | (quint32(n) & 0xFFFFFFu)));
}

// Listens on the server's own address or, when another run holds its port there, on the next
// loopback address where the port is free (for the fixed ports of the local services).
inline bool listenOnFreeHost(FakeServer& server, int tries = 200) {
  const quint32 first = server.address().toIPv4Address();
  for (int n = 0; n < tries; ++n) {
    server.setAddress(QHostAddress(first + quint32(n)));
    if (server.listen()) return true;
  }
  return false;
}

// Every test program that includes this keeps the LAN scan on 127.0.0.x: a test can never sweep
// a real network, whatever interface list it runs with.
inline const bool kLanScanLoopbackOnly = (LanScanner::setLoopbackOnly(true), true);
