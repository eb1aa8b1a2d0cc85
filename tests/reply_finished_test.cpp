// A reply that reports its end twice (abort() while its own end is queued) resumes its awaiting
// coroutine once; the second report reaches nothing once the awaiting scope has ended.

#include "services/reply_finished.h"

#include <qcoro/qcorotask.h>

#include <QNetworkReply>
#include <QTest>

namespace {
class StubReply final : public QNetworkReply {
 public:
  void end() {
    setFinished(true);
    Q_EMIT finished();
  }
  void abort() override {}

 protected:
  qint64 readData(char*, qint64) override { return -1; }
};

QCoro::Task<> awaitEnd(StubReply* reply, int* resumed, bool* scopeEnded) {
  {
    QObject scope;
    co_await ReplyFinished{reply, &scope};
    ++*resumed;
  }
  *scopeEnded = true;
}
}  // namespace

class ReplyFinishedTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void resumesOnceOnADoubleEnd() {
    StubReply reply;
    int resumed = 0;
    bool scopeEnded = false;
    QCoro::Task<> task = awaitEnd(&reply, &resumed, &scopeEnded);
    QCOMPARE(resumed, 0);
    reply.end();
    QCOMPARE(resumed, 1);
    QVERIFY(scopeEnded);
    QVERIFY(task.isReady());
    reply.end();  // the late second end: nothing is resumed again
    QCOMPARE(resumed, 1);
  }
  void anEndedReplyDoesNotSuspend() {
    StubReply reply;
    reply.end();
    int resumed = 0;
    bool scopeEnded = false;
    QCoro::Task<> task = awaitEnd(&reply, &resumed, &scopeEnded);
    QCOMPARE(resumed, 1);
    QVERIFY(task.isReady());
  }
};

QTEST_GUILESS_MAIN(ReplyFinishedTest)
#include "reply_finished_test.moc"
