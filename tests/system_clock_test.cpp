// The production clock on Qt's timers: a cancelled timer never fires, even when its time-out was
// already due in the same pass of the event loop.

#include <QTest>
#include <vector>

#include "foundation/clock.h"

class SystemClockTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void cancelledTimersDoNotFire_data() {
    QTest::addColumn<int>("dueMs");
    QTest::addRow("both due at once") << 0;
    QTest::addRow("both due after 5 ms") << 5;
  }

  // The first of two timers due together cancels the second from its own callback, as a restarted
  // countdown does.
  void cancelledTimersDoNotFire() {
    QFETCH(int, dueMs);
    SystemClock clock;
    std::vector<int> fired;
    Clock::TimerId second = 0;
    clock.schedule(dueMs, nullptr, [&] {
      fired.push_back(1);
      clock.cancel(second);
    });
    second = clock.schedule(dueMs, nullptr, [&] { fired.push_back(2); });
    const Clock::TimerId cancelledAtOnce =
        clock.schedule(dueMs, nullptr, [&] { fired.push_back(3); });
    clock.cancel(cancelledAtOnce);
    const Clock::TimerId last = clock.schedule(dueMs + 20, nullptr, [&] { fired.push_back(4); });
    (void)last;
    QTRY_COMPARE_WITH_TIMEOUT(fired.size(), std::size_t(2), 2000);
    QTest::qWait(10);
    QCOMPARE(fired, (std::vector<int>{1, 4}));
  }

  void aTimerOfAGoneContextDoesNotFire() {
    SystemClock clock;
    bool fired = false;
    auto* context = new QObject;
    clock.schedule(0, context, [&] { fired = true; });
    delete context;
    bool later = false;
    clock.schedule(5, nullptr, [&] { later = true; });
    QTRY_VERIFY_WITH_TIMEOUT(later, 2000);
    QVERIFY(!fired);
  }
};

QTEST_GUILESS_MAIN(SystemClockTest)
#include "system_clock_test.moc"
