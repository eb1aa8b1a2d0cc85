// A card sale the terminal may have taken is on disk whatever ends the program: a kiosk held at
// a stage of its sale (sale_stage_child, a child process) gets SIGTERM, SIGINT or SIGHUP, which
// end its event loop so that its root closes, or SIGKILL, which ends it at once; the unbooked-sales
// journal it leaves beside its settings holds the sale in the state the stage has reached.

#include <signal.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <string>

#include "generated/json/base/json.h"
#include "generated/json/base/json_text.h"

namespace sale_on_signal {

// The real time a child may take to reach its stage, and to end after the signal: guards
// against a hung child, never part of what is checked.
constexpr int kReadyLimitMs = 120000;
constexpr int kEndLimitMs = 60000;

// Reads the child's output into *seen until its line "ready"; false when it ended or the limit
// passed first.
bool waitForReady(QProcess& child, QByteArray* seen) {
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    while (child.canReadLine()) {
      const QByteArray line = child.readLine();
      *seen += line;
      if (line.trimmed() == "ready") return true;
    }
    if (child.state() == QProcess::NotRunning || elapsed.hasExpired(kReadyLimitMs)) return false;
    child.waitForReadyRead(int(kReadyLimitMs - elapsed.elapsed()) + 1);
  }
}

// "SIGTERM" and the like.
QByteArray nameOf(int signal) { return "SIG" + QByteArray(::sigabbrev_np(signal)); }

}  // namespace sale_on_signal

using sale_on_signal::kEndLimitMs;
using sale_on_signal::nameOf;
using sale_on_signal::waitForReady;

class SaleOnSignalTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void theSaleIsOnDisk_data();
  void theSaleIsOnDisk();
};

void SaleOnSignalTest::theSaleIsOnDisk_data() {
  QTest::addColumn<QString>("stage");
  QTest::addColumn<int>("signal");
  QTest::addColumn<QString>("state");
  struct Stage {
    const char* name;
    const char* label;
    const char* killed;  // the state SIGKILL leaves
    const char* closed;  // the state an orderly end leaves
  };
  const Stage stages[] = {
      // The request has gone out: the terminal may take the money whatever the kiosk hears.
      {"sent", "sale sent", "sent", "outcome unknown"},
      {"approved", "approved, waiting for the signature", "approved", "approved"},
      // The booking has not been answered: the approval stays until the local server takes it.
      {"booking", "booking in flight", "approved", "approved"},
  };
  for (const Stage& stage : stages)
    for (const int signal : {SIGTERM, SIGINT, SIGKILL})
      QTest::addRow("%s, %s", stage.label, nameOf(signal).constData())
          << QString::fromLatin1(stage.name) << signal
          << QString::fromLatin1(signal == SIGKILL ? stage.killed : stage.closed);
  QTest::addRow("%s, SIGHUP", stages[1].label)
      << QString::fromLatin1(stages[1].name) << int(SIGHUP) << QStringLiteral("approved");
}

void SaleOnSignalTest::theSaleIsOnDisk() {
  QFETCH(QString, stage);
  QFETCH(int, signal);
  QFETCH(QString, state);
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  // The child's temporary folders too, which a killed child leaves behind.
  QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("tmp")));

  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("KIOSK_SALE_STAGE"), stage);
  environment.insert(QStringLiteral("KIOSK_SALE_FOLDER"), folder.path());
  environment.insert(QStringLiteral("TMPDIR"), folder.filePath(QStringLiteral("tmp")));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Qt Test's own handler of the ending signals left out: without the kiosk's, a signal ends the
  // child as it would end the program.
  child.start(QStringLiteral(KIOSK_SALE_STAGE_CHILD),
              {QStringLiteral("-silent"), QStringLiteral("-nocrashhandler")});
  QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
  QByteArray seen;
  const bool ready = waitForReady(child, &seen);
  if (!ready) {
    child.kill();
    child.waitForFinished();
  }
  QVERIFY2(ready, (seen + child.readAll()).constData());

  QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
  const bool ended = child.waitForFinished(kEndLimitMs);
  if (!ended) {
    child.kill();
    child.waitForFinished();
  }
  seen += child.readAll();
  QVERIFY2(ended, seen.constData());
  QFile file(QDir(folder.path()).filePath(QStringLiteral("unbooked_sales.json")));
  QVERIFY2(file.open(QIODevice::ReadOnly), ("no unbooked-sales journal\n" + seen).constData());
  const Json entries = parseJson(file.readAll().toStdString());
  if (signal == SIGKILL) {
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
  } else {
    // Ended through its event loop: the window and the root closed, and its checks passed.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, seen.constData());
    QVERIFY2(child.exitCode() == 0, seen.constData());
  }

  QVERIFY(entries.is_array());
  QCOMPARE(int(entries.size()), 1);
  const Json& entry = entries[0];
  QCOMPARE(QString::fromStdString(entry.value("state", std::string())), state);
  QVERIFY(!entry.value("eCRRefNum", std::string()).empty());
  const std::string seqNum = entry.value("orderSeqNum", std::string());
  QVERIFY(!seqNum.empty() && seqNum != "0");
  if (state == QLatin1String("approved")) QVERIFY(entry.contains("transaction"));
}

QTEST_GUILESS_MAIN(SaleOnSignalTest)
#include "sale_on_signal_test.moc"
