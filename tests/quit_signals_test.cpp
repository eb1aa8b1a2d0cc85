// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP) reach the event loop as a
// quit: the handler only writes to a pipe that never blocks and keeps errno, the quit runs on the
// loop's next turn, and the handlers before are back once the object goes.

#include "platform/quit_signals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <memory>
#include <set>
#include <vector>

#include "coro_test.h"

namespace quit_signals {

// The descriptors of pipes open in the process.
std::set<int> openPipes() {
  std::set<int> pipes;
  const QStringList names = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files);
  for (const QString& name : names) {
    struct stat status {};
    const int fd = name.toInt();
    if (::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) pipes.insert(fd);
  }
  return pipes;
}

struct sigaction actionOf(int signal) {
  struct sigaction action {};
  ::sigaction(signal, nullptr, &action);
  return action;
}

}  // namespace quit_signals

using quit_signals::actionOf;
using quit_signals::openPipes;

class QuitSignalsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void aSignalQuitsOnTheLoopsNextTurn_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignoredBefore");
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGHUP") << SIGHUP << false;
    // Started with the signal ignored (nohup, a shell's background job): it stays ignored.
    QTest::newRow("SIGHUP ignored before") << SIGHUP << true;
    QTest::newRow("SIGINT ignored before") << SIGINT << true;
  }
  void aSignalQuitsOnTheLoopsNextTurn() {
    QFETCH(int, signal);
    QFETCH(bool, ignoredBefore);
    struct sigaction before {};
    if (ignoredBefore) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      ::sigaction(signal, &ignore, &before);
    }
    const struct sigaction outside = actionOf(signal);
    std::vector<int> quits;
    auto quitSignals = std::make_unique<QuitSignals>([&quits](int s) { quits.push_back(s); });
    const struct sigaction installed = actionOf(signal);
    if (ignoredBefore) {
      QVERIFY(installed.sa_handler == SIG_IGN);
    } else {
      QVERIFY(installed.sa_handler != outside.sa_handler);
      QVERIFY(installed.sa_flags & SA_RESTART);
    }

    QCOMPARE(::raise(signal), 0);
    QVERIFY(quits.empty());  // the handler only wrote to the pipe
    if (ignoredBefore) {
      QVERIFY(!spinUntil([&quits] { return !quits.empty(); }, 200));
    } else {
      QVERIFY(spinUntil([&quits] { return !quits.empty(); }));
      QCOMPARE(quits, std::vector<int>{signal});
    }
    quitSignals.reset();
    QVERIFY(actionOf(signal).sa_handler == outside.sa_handler);
    QCOMPARE(actionOf(signal).sa_flags, outside.sa_flags);
    if (ignoredBefore) ::sigaction(signal, &before, nullptr);
  }

  // Without a quit of its own, the signal ends the event loop with code 0.
  void theDefaultQuitEndsTheEventLoop() {
    const QuitSignals quitSignals;
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    // A guard against a signal that never quits; never reached when it does.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(kSpinLimitMs);
    QCOMPARE(QCoreApplication::exec(), 0);
  }

  // The pipe's two ends are made close-on-exec (a program the kiosk starts inherits neither) and
  // non-blocking (a handler never waits on a full pipe, the loop never on an empty one); both go
  // with the object.
  void thePipeClosesOnExecAndNeverBlocks() {
    const std::set<int> before = openPipes();
    auto quitSignals = std::make_unique<QuitSignals>([](int) {});
    std::vector<int> ends;
    for (int fd : openPipes())
      if (!before.contains(fd)) ends.push_back(fd);
    QCOMPARE(int(ends.size()), 2);
    for (int fd : ends) {
      QVERIFY(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
      QVERIFY(::fcntl(fd, F_GETFL) & O_NONBLOCK);
    }
    quitSignals.reset();
    QCOMPARE(openPipes(), before);
  }

  // More signals than the pipe holds before the loop turns: the handler never blocks, keeps the
  // errno of the code it interrupted even when its write fails, and the loop quits once.
  void aFloodOfSignalsNeverBlocksTheHandler() {
    const std::set<int> before = openPipes();
    std::vector<int> quits;
    const QuitSignals quitSignals([&quits](int s) { quits.push_back(s); });
    int capacity = 0;
    for (int fd : openPipes())
      if (!before.contains(fd)) capacity = std::max(capacity, ::fcntl(fd, F_GETPIPE_SZ));
    QVERIFY(capacity > 0);
    for (int i = 0; i <= capacity; ++i) ::raise(SIGTERM);
    errno = EDOM;
    ::raise(SIGINT);  // its write fails: the pipe is full
    QCOMPARE(errno, EDOM);
    QVERIFY(spinUntil([&quits] { return !quits.empty(); }));
    QCoreApplication::processEvents();
    QCOMPARE(quits, std::vector<int>{SIGTERM});
  }
};

QTEST_GUILESS_MAIN(QuitSignalsTest)
#include "quit_signals_test.moc"
