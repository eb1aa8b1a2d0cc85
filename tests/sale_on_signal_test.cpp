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
#include <optional>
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

// How a child held at the stage ended after the signal, and the journal it left.
struct Ending {
  bool ready = false;  // it reached the stage
  bool ended = false;  // and ended within the limit after the signal
  QProcess::ExitStatus status = QProcess::NormalExit;
  int code = 0;
  QByteArray output;            // its stdout and stderr
  std::optional<Json> journal;  // the unbooked-sales journal's entries; none without the file
};

Ending runChild(const QString& stage, int signal) {
  Ending ending;
  QTemporaryDir folder;
  // The child's temporary folders too, which a killed child leaves behind.
  if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("tmp"))) {
    ending.output = "no temporary folder";
    return ending;
  }
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("KIOSK_SALE_STAGE"), stage);
  environment.insert(QStringLiteral("KIOSK_SALE_FOLDER"), folder.path());
  environment.insert(QStringLiteral("TMPDIR"), folder.filePath(QStringLiteral("tmp")));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());  // the owner's alone
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // Qt Test's own handler of the ending signals left out: without the kiosk's, a signal ends the
  // child as it would end the program.
  child.start(QStringLiteral(KIOSK_SALE_STAGE_CHILD),
              {QStringLiteral("-silent"), QStringLiteral("-nocrashhandler")});
  if (!child.waitForStarted()) {
    ending.output = child.errorString().toUtf8();
    return ending;
  }
  ending.ready = waitForReady(child, &ending.output);
  if (ending.ready) {
    ::kill(pid_t(child.processId()), signal);
    ending.ended = child.waitForFinished(kEndLimitMs);
  }
  if (!ending.ended) {
    child.kill();
    child.waitForFinished();
  }
  ending.output += child.readAll();
  ending.status = child.exitStatus();
  ending.code = child.exitCode();
  QFile file(QDir(folder.path()).filePath(QStringLiteral("unbooked_sales.json")));
  if (file.open(QIODevice::ReadOnly)) ending.journal = parseJson(file.readAll().toStdString());
  return ending;
}

// The sanitizers' leak check at the child's exit could not stop its threads and made no check
// (as leak_check_again.sh finds it for a test program), and nothing else failed.
bool leakCheckNotMade(const Ending& ending) {
  const QByteArray& out = ending.output;
  return ending.status == QProcess::NormalExit && ending.code != 0 &&
         out.contains("LeakSanitizer has encountered a fatal error") && !out.contains("FAIL!") &&
         !out.contains("ERROR: AddressSanitizer") && !out.contains("ERROR: LeakSanitizer") &&
         !out.contains("runtime error:");
}

// "SIGTERM" and the like.
QByteArray nameOf(int signal) { return "SIG" + QByteArray(::sigabbrev_np(signal)); }

}  // namespace sale_on_signal

using sale_on_signal::Ending;
using sale_on_signal::leakCheckNotMade;
using sale_on_signal::nameOf;
using sale_on_signal::runChild;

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
  Ending ending = runChild(stage, signal);
  if (leakCheckNotMade(ending)) ending = runChild(stage, signal);
  const char* output = ending.output.constData();
  QVERIFY2(ending.ready, output);
  QVERIFY2(ending.ended, output);
  QVERIFY2(ending.journal, (QByteArray("no unbooked-sales journal\n") + output).constData());
  if (signal == SIGKILL) {
    QCOMPARE(ending.status, QProcess::CrashExit);
  } else {
    // Ended through its event loop: the window and the root closed, and its checks passed.
    QVERIFY2(ending.status == QProcess::NormalExit, output);
    QVERIFY2(ending.code == 0, output);
  }

  const Json& entries = *ending.journal;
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
