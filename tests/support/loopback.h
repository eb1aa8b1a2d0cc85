#pragma once

#include <QHostAddress>

#include "platform/lan_scanner.h"

// 127.0.0.n. The local services sit on fixed ports 5000-5002, so fakes of them cannot move to
// other ports; instead every test file binds its fakes to its own loopback address, and test
// programs running side by side never collide.
inline QHostAddress testHost(int n) {
  return QHostAddress(quint32((127u << 24) | (quint32(n) & 0xFFFFFFu)));
}

// Every test program that includes this keeps the LAN scan on 127.0.0.x: a test can never sweep
// a real network, whatever interface list it runs with.
inline const bool kLanScanLoopbackOnly = (LanScanner::setLoopbackOnly(true), true);
