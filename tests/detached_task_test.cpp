// Coroutines that nobody awaits, run through runDetached on the test clock: they run to their
// end, what escapes them is logged by kind on the kiosk log, and their follow-up runs only
// while the owner lives.

#include "services/detached_task.h"

#include <QTest>
#include <memory>
#include <stdexcept>

#include "coro_test.h"
#include "log_capture.h"
#include "services/api_client.h"
#include "test_clock.h"

namespace {

enum class Ending { Returns, Throws, ThrowsApiError, ThrowsOther, ThrowsAtOnce };

constexpr const char* kSecret = "4111 1111 1111 1111";

// Waits 1 s on the clock (except ThrowsAtOnce), then ends as asked; *finished once past the wait.
QCoro::Task<> work(Clock& clock, Ending ending, bool* finished) {
  if (ending == Ending::ThrowsAtOnce) throw std::runtime_error(kSecret);
  co_await clock.sleep(1000);
  *finished = true;
  switch (ending) {
    case Ending::Throws:
      throw std::runtime_error(kSecret);
    case Ending::ThrowsApiError:
      throw ApiError(ApiError::Kind::Timeout, "POST http://127.0.0.1/pay: timed out");
    case Ending::ThrowsOther:
      throw 42;
    case Ending::Returns:
    case Ending::ThrowsAtOnce:
      break;
  }
}

QCoro::Task<int> value(Clock& clock, bool* finished) {
  co_await clock.sleep(1000);
  *finished = true;
  co_return 7;
}

}  // namespace

Q_DECLARE_METATYPE(Ending)

class DetachedTaskTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { clock_ = std::make_unique<TestClock>(); }
  void cleanup() { clock_.reset(); }

  void endingsAndOwners_data() {
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("owner");  // 0 none, 1 lives, 2 gone before the end
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("thenRuns");
    QTest::newRow("returns") << Ending::Returns << 1 << "" << true;
    QTest::newRow("returns, no owner") << Ending::Returns << 0 << "" << true;
    QTest::newRow("returns, owner gone") << Ending::Returns << 2 << "" << false;
    QTest::newRow("throws") << Ending::Throws << 1
                            << "kiosk: sample work failed: std::runtime_error" << true;
    QTest::newRow("throws, owner gone")
        << Ending::Throws << 2 << "kiosk: sample work failed: std::runtime_error" << false;
    QTest::newRow("request times out")
        << Ending::ThrowsApiError << 1 << "kiosk: sample work failed: time-out" << true;
    QTest::newRow("throws a non-exception")
        << Ending::ThrowsOther << 0 << "kiosk: sample work failed" << true;
    QTest::newRow("throws before its first wait")
        << Ending::ThrowsAtOnce << 1 << "kiosk: sample work failed: std::runtime_error" << true;
  }
  void endingsAndOwners() {
    QFETCH(Ending, ending);
    QFETCH(int, owner);
    QFETCH(QString, logged);
    QFETCH(bool, thenRuns);
    auto holder = std::make_unique<QObject>();
    bool finished = false;
    int thens = 0;
    LogCapture log;
    runDetached(owner == 0 ? nullptr : holder.get(), "sample work",
                work(*clock_, ending, &finished), [&thens] { ++thens; });
    if (owner == 2) holder.reset();
    QCOMPARE(thens, ending == Ending::ThrowsAtOnce && thenRuns ? 1 : 0);  // not before the end
    clock_->advance(1000);
    QCOMPARE(finished, ending != Ending::ThrowsAtOnce);  // ran on without anyone awaiting it
    QCOMPARE(thens, thenRuns ? 1 : 0);
    QCOMPARE(log.of(QtWarningMsg, "kiosk"), logged.isEmpty() ? QStringList() : QStringList{logged});
    QCOMPARE(log.of(QtWarningMsg).size(), logged.isEmpty() ? 0 : 1);  // nothing else says it
    // The error's message may carry what the task handled: never logged.
    QVERIFY(!log.mentions(kSecret));
    QVERIFY(!log.mentions(QStringLiteral("/pay")));
  }

  void valueIsDropped() {
    QObject owner;
    bool finished = false;
    int thens = 0;
    runDetached(&owner, "sample value", value(*clock_, &finished), [&thens] { ++thens; });
    clock_->advance(1000);
    QVERIFY(finished);
    QCOMPARE(thens, 1);
  }

  void failingFollowUpIsLogged() {
    LogCapture log;
    bool finished = false;
    runDetached(nullptr, "sample work", work(*clock_, Ending::Returns, &finished),
                [] { throw std::runtime_error(kSecret); });
    clock_->advance(1000);
    QVERIFY(finished);
    QCOMPARE(log.of(QtWarningMsg, "kiosk"),
             QStringList{"kiosk: sample work: its follow-up failed: std::runtime_error"});
    QVERIFY(!log.mentions(kSecret));
  }

 private:
  std::unique_ptr<TestClock> clock_;
};

QTEST_GUILESS_MAIN(DetachedTaskTest)
#include "detached_task_test.moc"
