#include "fakes/fake_flood_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <chrono>
#include <thread>
#include <utility>

#include "fakes/fake_server.h"

namespace {

constexpr std::int64_t kMost = std::int64_t(1) << 30;
constexpr int kPollMs = 20;   // how soon the thread sees that it is to stop
constexpr int kHoldMs = 100;  // between the request's head and the answer

// Waits until fd is ready for events, or stop is set.
bool ready(int fd, short events, const std::atomic<bool>& stop) {
  pollfd entry{fd, events, 0};
  while (!stop.load()) {
    const int n = poll(&entry, 1, kPollMs);
    if (n > 0) return (entry.revents & events) != 0;
    if (n < 0) return false;
  }
  return false;
}

// The answer's first bytes and the block repeated after them.
std::pair<QByteArray, QByteArray> floodOf(FloodShape shape) {
  QByteArray block(64 * 1024, ' ');
  block[0] = '[';
  const QByteArray head =
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
  switch (shape) {
    case FloodShape::Chunks:
      return {head + "Transfer-Encoding: chunked\r\n\r\n",
              QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n"};
    case FloodShape::OneChunk:
      return {head + "Transfer-Encoding: chunked\r\n\r\n80000000\r\n", block};
    case FloodShape::HugeLength:
      return {head + "Content-Length: 10000000000\r\n\r\n", block};
    case FloodShape::CloseDelimited:
      return {head + "\r\n", block};
    case FloodShape::EndlessStatusLine:
      return {"HTTP/1.1 200 OK", QByteArray(64 * 1024, 'K')};
    case FloodShape::EndlessHeaderLine:
      return {head + "X-Note: ", QByteArray(64 * 1024, 'a')};
    case FloodShape::EndlessHeaders:
      return {head, QByteArray("X-Note: a\r\n").repeated(64 * 1024 / 11)};
    case FloodShape::EndlessInterim: {
      const QByteArray interim = "HTTP/1.1 100 Continue\r\n\r\n";
      return {interim, interim.repeated(64 * 1024 / interim.size())};
    }
  }
  return {};
}

}  // namespace

FakeFloodServer::FakeFloodServer(const QHostAddress& address, FloodShape shape, bool hold)
    : address_(address), shape_(shape), hold_(hold) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(address.toIPv4Address());
  socklen_t length = sizeof at;
  if (bind(fd, reinterpret_cast<sockaddr*>(&at), length) != 0 || listen(fd, 1) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
    close(fd);
    return;
  }
  port_ = ntohs(at.sin_port);
  listener_ = fd;
  thread_ = std::thread([this] { serve(); });
}

FakeFloodServer::~FakeFloodServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

QUrl FakeFloodServer::url(const QString& path) const { return fakeUrl(address_, port_, path); }

void FakeFloodServer::waitWhileSending(std::int64_t bytes, int stillMs, int limitMs) const {
  QElapsedTimer all, still;
  all.start();
  still.start();
  std::int64_t seen = sent();
  while (sent() < bytes && !all.hasExpired(limitMs) && !still.hasExpired(stillMs)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (sent() != seen) {
      seen = sent();
      still.restart();
    }
  }
}

void FakeFloodServer::serve() {
  if (!ready(listener_, POLLIN, stop_)) return;
  const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  // The request's head (and whatever of its body came with it); the answer does not depend on it.
  QByteArray request;
  char part[4096];
  while (!request.contains("\r\n\r\n") && ready(client, POLLIN, stop_)) {
    const ssize_t n = recv(client, part, sizeof part, 0);
    if (n <= 0) break;
    request.append(part, n);
  }
  // Qt's network thread learns the client's read-ahead from an event the client posts as the
  // request starts; on a loaded machine a thread switch can delay it past a loopback answer. The
  // hold keeps the flood about the read-ahead, not about that handover.
  if (hold_) std::this_thread::sleep_for(std::chrono::milliseconds(kHoldMs));
  auto [out, block] = floodOf(shape_);
  qsizetype at = 0;
  bool head = true;
  while (sent_.load() < kMost && ready(client, POLLOUT, stop_)) {
    const ssize_t n =
        send(client, out.constData() + at, std::size_t(out.size() - at), MSG_NOSIGNAL);
    if (n <= 0) break;  // the client has gone
    at += n;
    if (!head) sent_ += n;
    if (at == out.size()) {
      out = block;
      at = 0;
      head = false;
    }
  }
  close(client);
}
