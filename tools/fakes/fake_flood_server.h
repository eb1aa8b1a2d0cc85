#pragma once

#include <QHostAddress>
#include <QUrl>
#include <atomic>
#include <cstdint>
#include <thread>

// How the flood is framed: the answer's body, or a head that never ends.
enum class FloodShape {
  Chunks,             // chunked, 64 KiB chunks one after another
  OneChunk,           // chunked, one chunk announced as 2^31 bytes
  HugeLength,         // Content-Length of 10 GB, then the body
  CloseDelimited,     // neither length nor chunks: the body ends with the connection
  EndlessStatusLine,  // "HTTP/1.1 200 OK" and no end of line
  EndlessHeaderLine,  // a header line that never ends
  EndlessHeaders,     // one short header line after another, and no empty line
  EndlessInterim,     // one "100 Continue" after another, and no answer
};

// A server on a thread of its own that answers its first connection with an answer that never
// ends, written as fast as the socket takes it (up to 1 GiB, then it falls silent): unlike a fake
// on the event loop, it goes on sending while the client's loop stands still, as a real server
// does while the kiosk is busy.
class FakeFloodServer {
 public:
  // Listens on a free port of address. With hold, the answer starts a moment after the request's
  // head (see serve); without, at once.
  explicit FakeFloodServer(const QHostAddress& address, FloodShape shape = FloodShape::Chunks,
                           bool hold = true);
  ~FakeFloodServer();
  FakeFloodServer(const FakeFloodServer&) = delete;
  FakeFloodServer& operator=(const FakeFloodServer&) = delete;

  bool listening() const { return listener_ >= 0; }
  QUrl url(const QString& path) const;
  // Bytes written to the socket after the answer's first bytes so far.
  std::int64_t sent() const { return sent_.load(); }
  // Blocks the calling thread, its events unhandled, until `bytes` have been sent, or until the
  // client has taken nothing for stillMs (its buffers are full), or for limitMs at most.
  void waitWhileSending(std::int64_t bytes, int stillMs, int limitMs) const;

 private:
  void serve();

  QHostAddress address_;
  FloodShape shape_;
  bool hold_;
  quint16 port_ = 0;
  int listener_ = -1;
  std::atomic<std::int64_t> sent_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
