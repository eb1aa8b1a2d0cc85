#include "platform/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/platform_log.h"

namespace {

// The pipe's write end for the handler; -1 while no QuitSignals is alive.
std::atomic<int> handlerPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Runs on whichever thread the signal reaches, between any two instructions: a write and
// nothing else. A full pipe already holds a quit, so a byte it refuses is not missed.
void onQuitSignal(int signal) {
  const int savedErrno = errno;
  const int fd = handlerPipe.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

// "SIGTERM" and the like.
QByteArray signalName(int signal) {
  const char* abbreviation = ::sigabbrev_np(signal);
  return "SIG" + QByteArray(abbreviation ? abbreviation : "?");
}

}  // namespace

QuitSignals::QuitSignals(Quit quit, QObject* parent) : QObject(parent), quit_(std::move(quit)) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    qCWarning(platformLog, "quit signals: pipe: %s; a signal ends the program at once",
              std::strerror(errno));
    return;
  }
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  Q_ASSERT(handlerPipe.load() < 0);  // one alive at a time
  handlerPipe.store(writeEnd_);
  notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPending);

  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a system call the signal lands in goes on
  for (std::size_t i = 0; i < kHandled.size(); ++i) {
    Previous& previous = previous_[i];
    if (::sigaction(kHandled[i], nullptr, &previous.action) != 0) continue;
    if (previous.action.sa_handler == SIG_IGN) continue;
    previous.replaced = ::sigaction(kHandled[i], &action, nullptr) == 0;
    if (!previous.replaced)
      qCWarning(platformLog, "quit signals: %s: %s", signalName(kHandled[i]).constData(),
                std::strerror(errno));
  }
}

QuitSignals::~QuitSignals() {
  for (std::size_t i = 0; i < kHandled.size(); ++i)
    if (previous_[i].replaced) ::sigaction(kHandled[i], &previous_[i].action, nullptr);
  if (readEnd_ < 0) return;
  handlerPipe.store(-1);
  delete std::exchange(notifier_, nullptr);  // before the end it watches closes
  ::close(readEnd_);
  ::close(writeEnd_);
}

void QuitSignals::readPending() {
  int last = 0;
  unsigned char bytes[64];
  for (;;) {
    const ssize_t n = ::read(readEnd_, bytes, sizeof bytes);
    if (n > 0) {
      last = bytes[n - 1];
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // empty (EAGAIN), or an error that a later signal meets again
  }
  if (last == 0) return;
  qCInfo(platformLog, "%s: the program ends", signalName(last).constData());
  if (quit_)
    quit_(last);
  else
    QCoreApplication::exit(0);
}
