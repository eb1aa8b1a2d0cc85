#pragma once

#include <QHostAddress>
#include <QUrl>
#include <atomic>
#include <cstdint>
#include <thread>

// A server on a thread of its own that answers its first connection with a chunked JSON answer
// that never ends, written as fast as the socket takes it (up to 1 GiB, then it falls silent):
// unlike a fake on the event loop, it goes on sending while the client's loop stands still, as
// a real server does while the kiosk is busy.
class FakeFloodServer {
 public:
  // Listens on a free port of address.
  explicit FakeFloodServer(const QHostAddress& address);
  ~FakeFloodServer();
  FakeFloodServer(const FakeFloodServer&) = delete;
  FakeFloodServer& operator=(const FakeFloodServer&) = delete;

  bool listening() const { return listener_ >= 0; }
  QUrl url(const QString& path) const;
  // Bytes written to the socket after the answer's head so far.
  std::int64_t sent() const { return sent_.load(); }
  // Blocks the calling thread, its events unhandled, until `bytes` have been sent, or until the
  // client has taken nothing for stillMs (its buffers are full), or for limitMs at most.
  void waitWhileSending(std::int64_t bytes, int stillMs, int limitMs) const;

 private:
  void serve();

  QHostAddress address_;
  quint16 port_ = 0;
  int listener_ = -1;
  std::atomic<std::int64_t> sent_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
