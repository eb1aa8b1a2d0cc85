// The clock a composition root hands its parts: its timers run on the clock beneath, and its owner
// drops all that is pending at once, waking each sleeper with its drop while the sleeper's world
// is still alive.

#include "foundation/scoped_clock.h"

#include <QTest>
#include <memory>
#include <vector>

#include "coro_test.h"
#include "test_clock.h"

namespace {

QCoro::Task<bool> sleepThenSet(Clock& clock, int ms, std::vector<int>& log, int mark) {
  co_await clock.sleep(ms);
  log.push_back(mark);
  co_return true;
}

}  // namespace

class ScopedClockTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // What is set through it fires as the clock beneath moves, and not when cancelled or when its
  // context is gone; none stays behind once its time has come.
  void runsOnTheClockBeneath() {
    TestClock base;
    ScopedClock clock(base);
    QCOMPARE(clock.now(), base.now());
    std::vector<int> fired;
    clock.schedule(10, nullptr, [&] { fired.push_back(1); });
    const Clock::TimerId cancelled = clock.schedule(10, nullptr, [&] { fired.push_back(2); });
    auto context = std::make_unique<QObject>();
    clock.schedule(10, context.get(), [&] { fired.push_back(3); });
    clock.schedule(20, nullptr, [&] { fired.push_back(4); });
    clock.cancel(cancelled);
    context.reset();
    base.advance(10);
    QCOMPARE(fired, std::vector<int>{1});
    base.advance(10);
    QCOMPARE(fired, (std::vector<int>{1, 4}));
    QCOMPARE(clock.pending(), 0);
    QCOMPARE(base.pending(), 0);
  }

  // Dropped: nothing pending fires, a sleeper resumes at once with its drop (an exception), and a
  // timer set meanwhile stays for the next drop; the clock beneath keeps none of them.
  void dropWakesTheSleepers() {
    TestClock base;
    auto clock = std::make_unique<ScopedClock>(base);
    std::vector<int> log;
    bool plainFired = false;
    clock->schedule(1000, nullptr, [&] { plainFired = true; });
    TaskRun sleeper(sleepThenSet(*clock, 500, log, 1));
    // A sleeper that sets a timer as it unwinds.
    struct SetOnDrop {
      Clock& clock;
      ~SetOnDrop() {
        clock.schedule(5, nullptr, [] {});
      }
    };
    TaskRun unwinding([](Clock& c, std::vector<int>& l) -> QCoro::Task<bool> {
      SetOnDrop set{c};
      co_await c.sleep(700);
      l.push_back(2);
      co_return true;
    }(*clock, log));
    QCOMPARE(clock->pending(), 3);
    QCOMPARE(clock->dropPending(), 3);
    QVERIFY(sleeper.done() && sleeper.error());
    QVERIFY(unwinding.done() && unwinding.error());
    QVERIFY(log.empty());
    QCOMPARE(clock->pending(), 1);
    QCOMPARE(clock->dropPending(), 1);
    QCOMPARE(clock->dropPending(), 0);
    base.advance(2000);
    QVERIFY(!plainFired);
    QCOMPARE(base.pending(), 0);
    clock.reset();
  }
};

QTEST_GUILESS_MAIN(ScopedClockTest)
#include "scoped_clock_test.moc"
