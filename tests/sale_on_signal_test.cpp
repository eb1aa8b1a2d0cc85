// A card sale the terminal may have taken is on disk whatever ends the program: a kiosk held at
// a stage of its sale (sale_stage_child, a child process) gets SIGTERM, SIGINT or SIGHUP, which
// end its event loop so that its root closes, or SIGKILL, which ends it at once; the unbooked-sales
// journal it leaves beside its settings holds the sale in the state the stage has reached.
// One kiosk to a settings folder: a second one started on it while the first is at a stage ends
// before it reads anything there, naming the first, and the first books its sale once; a start
// after the first was killed takes the folder over.

#include <signal.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "file_bytes.h"
#include "generated/json/base/json.h"
#include "generated/json/base/json_text.h"
#include "platform/settings_lock.h"
#include "route/kiosk_process.h"

namespace sale_on_signal {

// The real time a child may take to reach its stage, and to end after the signal: guards
// against a hung child, never part of what is checked.
constexpr int kReadyLimitMs = 120000;
constexpr int kEndLimitMs = 60000;

// Reads the child's output into *seen until a line that starts with prefix (kept in *line);
// false when it ended or the limit passed first.
bool waitForLine(QProcess& child, QByteArray* seen, QByteArrayView prefix,
                 QByteArray* line = nullptr) {
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    while (child.canReadLine()) {
      const QByteArray read = child.readLine();
      *seen += read;
      if (read.startsWith(prefix)) {
        if (line) *line = read.trimmed();
        return true;
      }
    }
    if (child.state() == QProcess::NotRunning || elapsed.hasExpired(kReadyLimitMs)) return false;
    child.waitForReadyRead(int(kReadyLimitMs - elapsed.elapsed()) + 1);
  }
}

// The settings folder of the children, with their temporary folders in it (which a killed child
// leaves behind).
class Folder {
 public:
  bool made() const { return dir_.isValid() && QDir(dir_.path()).mkpath(QStringLiteral("tmp")); }
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  QString journal() const { return file(QStringLiteral("unbooked_sales.json")); }

 private:
  QTemporaryDir dir_;
};

// Starts the child on the folder: held at the stage, or a start beside it ("start"); false, with
// the reason in *output, when it could not be started.
bool startChild(QProcess& child, const Folder& folder, const QString& stage, QByteArray* output) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("KIOSK_SALE_STAGE"), stage);
  environment.insert(QStringLiteral("KIOSK_SALE_FOLDER"), folder.path());
  environment.insert(QStringLiteral("TMPDIR"), folder.file(QStringLiteral("tmp")));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());  // the owner's alone
  child.setProcessEnvironment(environment);
  const QString function = stage == QLatin1String("start") ? QStringLiteral("startedBeside")
                                                           : QStringLiteral("heldUntilASignal");
  // Qt Test's own handler of the ending signals left out: without the kiosk's, a signal ends the
  // child as it would end the program.
  child.start(QStringLiteral(KIOSK_SALE_STAGE_CHILD),
              {QStringLiteral("-silent"), QStringLiteral("-nocrashhandler"), function});
  if (child.waitForStarted()) return true;
  *output += child.errorString().toUtf8();
  return false;
}

// Starts the child held at the stage, its output in one channel, and waits until it is there;
// false, with what it wrote in *output, when it did not get there.
bool startAtStage(QProcess& child, const Folder& folder, const QString& stage, QByteArray* output) {
  child.setProcessChannelMode(QProcess::MergedChannels);
  return startChild(child, folder, stage, output) && waitForLine(child, output, "ready");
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

// Waits for the child's end (killing it after the limit) and adds what it wrote to the ending's
// output; its standard error in *errors too, given one (its channels kept apart).
void endOf(QProcess& child, Ending* ending, QByteArray* errors = nullptr) {
  ending->ended = child.waitForFinished(kEndLimitMs);
  if (!ending->ended) {
    child.kill();
    child.waitForFinished();
  }
  ending->output += child.readAllStandardOutput();
  if (errors) {
    *errors = child.readAllStandardError();
    ending->output += *errors;
  }
  ending->status = child.exitStatus();
  ending->code = child.exitCode();
}

Ending runChild(const QString& stage, int signal) {
  Ending ending;
  Folder folder;
  if (!folder.made()) {
    ending.output = "no temporary folder";
    return ending;
  }
  QProcess child;
  ending.ready = startAtStage(child, folder, stage, &ending.output);
  if (ending.ready)
    ::kill(pid_t(child.processId()), signal);
  else
    child.kill();
  endOf(child, &ending);
  ending.ended = ending.ended && ending.ready;
  if (QFile::exists(folder.journal()))
    ending.journal = parseJson(bytesOf(folder.journal()).toStdString());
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

// Ended through its event loop, the window and the root closed and its checks passed; or its
// leak check could not be made, with nothing else failed (a run that cannot be repeated: what
// it did to the folder is checked all the same).
bool endedWell(const Ending& ending) {
  return ending.ended &&
         ((ending.status == QProcess::NormalExit && ending.code == 0) || leakCheckNotMade(ending));
}

// "SIGTERM" and the like.
QByteArray nameOf(int signal) { return "SIG" + QByteArray(::sigabbrev_np(signal)); }

}  // namespace sale_on_signal

using sale_on_signal::endedWell;
using sale_on_signal::Ending;
using sale_on_signal::endOf;
using sale_on_signal::Folder;
using sale_on_signal::leakCheckNotMade;
using sale_on_signal::nameOf;
using sale_on_signal::runChild;
using sale_on_signal::startAtStage;
using sale_on_signal::startChild;
using sale_on_signal::waitForLine;

class SaleOnSignalTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void theSaleIsOnDisk_data();
  void theSaleIsOnDisk();
  void aSecondStartKeepsOff_data();
  void aSecondStartKeepsOff();
  void aStartAfterAKillTakesOver();
  void theLockOfAFolder_data();
  void theLockOfAFolder();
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

void SaleOnSignalTest::aSecondStartKeepsOff_data() {
  QTest::addColumn<QString>("stage");
  QTest::newRow("sale sent") << QStringLiteral("sent");
  QTest::newRow("approved, waiting for the signature") << QStringLiteral("approved");
  QTest::newRow("booking in flight") << QStringLiteral("booking");
}

// A second kiosk on the folder of one at a stage (a service restarted while the old process still
// closes, an autostart beside the service, the program started twice) ends at once, says which
// process holds the folder and touches nothing there; the first then books its sale, once.
void SaleOnSignalTest::aSecondStartKeepsOff() {
  QFETCH(QString, stage);
  Folder folder;
  QVERIFY(folder.made());
  QProcess first;
  QByteArray output;
  QVERIFY2(startAtStage(first, folder, stage, &output), output.constData());
  const QByteArray journal = bytesOf(folder.journal());
  QVERIFY(!journal.isEmpty());

  Ending second;
  QByteArray errors;
  for (int run = 0; run < 2 && (run == 0 || leakCheckNotMade(second)); ++run) {
    second = Ending();
    QProcess beside;
    QVERIFY2(startChild(beside, folder, QStringLiteral("start"), &second.output),
             second.output.constData());
    endOf(beside, &second, &errors);
  }
  QVERIFY2(second.ended && second.status == QProcess::NormalExit &&
               second.code == KioskProcess::kSettingsFolderTaken,
           second.output.constData());
  QVERIFY2(errors.contains("in use by process " + QByteArray::number(first.processId()) + ' '),
           errors.constData());
  QCOMPARE(bytesOf(folder.journal()), journal);
  QVERIFY(!QFile::exists(folder.file(QStringLiteral("unbooked_sales.refused.json"))));

  first.write("book\n");
  QByteArray booked;
  QVERIFY2(waitForLine(first, &output, "booked:", &booked), output.constData());
  QCOMPARE(booked, QByteArray("booked: invoices 1, entries 0, staff lines 0"));
  ::kill(pid_t(first.processId()), SIGTERM);
  Ending end;
  end.output = output;
  endOf(first, &end);
  QVERIFY2(endedWell(end), end.output.constData());
  QVERIFY(!QFile::exists(folder.journal()));
}

// The lock of a killed kiosk is taken by the next start, which finds its sale still "sent" and
// reports its outcome unknown.
void SaleOnSignalTest::aStartAfterAKillTakesOver() {
  Folder folder;
  QVERIFY(folder.made());
  QProcess first;
  QByteArray output;
  QVERIFY2(startAtStage(first, folder, QStringLiteral("sent"), &output), output.constData());
  const QByteArray pid = QByteArray::number(first.processId());
  ::kill(pid_t(first.processId()), SIGKILL);
  QVERIFY(first.waitForFinished(sale_on_signal::kEndLimitMs));
  QCOMPARE(first.exitStatus(), QProcess::CrashExit);
  // Its lock file stays, naming it.
  QVERIFY(bytesOf(folder.file(QString::fromLatin1(SettingsLock::kFileName)))
              .startsWith("pid " + pid + '\n'));

  Ending start;
  QProcess next;
  next.setProcessChannelMode(QProcess::MergedChannels);
  QVERIFY2(startChild(next, folder, QStringLiteral("start"), &start.output),
           start.output.constData());
  endOf(next, &start);
  QVERIFY2(endedWell(start), start.output.constData());
  QVERIFY2(start.output.contains("\nposted: card sale with unknown outcome: check the terminal") &&
               start.output.contains("\nstarted\n"),
           start.output.constData());
  QVERIFY(!QFile::exists(folder.journal()));
}

void SaleOnSignalTest::theLockOfAFolder_data() {
  QTest::addColumn<QString>("before");   // what the folder holds when the lock is taken
  QTest::addColumn<QString>("refusal");  // how the refusal starts (%1: this process); empty: taken
  const QString taken;
  QTest::newRow("no folder yet") << QStringLiteral("no folder") << taken;
  QTest::newRow("a lock file left by a run, naming a live pid") << QStringLiteral("left") << taken;
  QTest::newRow("its holder gone") << QStringLiteral("released") << taken;
  QTest::newRow("a holder") << QStringLiteral("held") << QStringLiteral("process %1 on host ");
  QTest::newRow("a holder, its file changed")
      << QStringLiteral("changed")
      << QStringLiteral("another process (its lock file names none yet)");
  QTest::newRow("a link in the lock file's place")
      << QStringLiteral("link") << QStringLiteral("open: ");
}

void SaleOnSignalTest::theLockOfAFolder() {
  QFETCH(QString, before);
  QFETCH(QString, refusal);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString settings =
      dir.filePath(before == "no folder" ? "a/b/settings.json" : "settings.json");
  const QString lockFile = QFileInfo(settings).dir().filePath(SettingsLock::kFileName);
  const QString target = dir.filePath(QStringLiteral("elsewhere"));
  const auto put = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
  };
  std::unique_ptr<SettingsLock> holder;
  if (before == "left") put(lockFile, "pid 1\nhost elsewhere\nsince 2020-01-01T00:00:00.000Z\n");
  if (before == "released") QVERIFY(SettingsLock(settings).held());
  if (before == "held" || before == "changed") {
    holder = std::make_unique<SettingsLock>(settings);
    QVERIFY(holder->held());
  }
  if (before == "changed") put(lockFile, "pid 12\x1b[2J\nhost \x07\n");
  if (before == "link") {
    put(target, "kept");
    QVERIFY(QFile::link(target, lockFile));
  }

  const SettingsLock lock(settings);
  const QString pid = QString::number(QCoreApplication::applicationPid());
  QCOMPARE(lock.path(), lockFile);
  QCOMPARE(lock.held(), refusal.isEmpty());
  QCOMPARE(lock.heldElsewhere(), holder != nullptr);
  QCOMPARE(lock.refusal().isEmpty(), lock.held());
  if (!lock.held())
    QVERIFY2(lock.refusal().startsWith(QString(refusal).replace(QLatin1String("%1"), pid)),
             qPrintable(lock.refusal()));
  for (const QChar c : lock.refusal()) QVERIFY(c.isPrint());
  if (lock.held()) {
    QVERIFY(bytesOf(lockFile).startsWith("pid " + pid.toLatin1() + '\n'));
  }
  if (before == "link") QCOMPARE(bytesOf(target), QByteArray("kept"));
}

QTEST_GUILESS_MAIN(SaleOnSignalTest)
#include "sale_on_signal_test.moc"
