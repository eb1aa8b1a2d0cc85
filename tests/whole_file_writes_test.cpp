// Whole-file writes on a real disk: through symbolic links the rename and the folder synced are
// the target's, and a write the system cuts short is reported with the system's reason.

#include "platform/durable_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "disk_fault.h"
#include "file_bytes.h"

namespace {

// The entries of a folder, hidden ones too.
QStringList entriesOf(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

// The entries under a folder, its subfolders' too (links not followed), by path from it, sorted.
QStringList entriesUnder(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) entries << QDir(folder).relativeFilePath(it.next());
  entries.sort();
  return entries;
}

}  // namespace

class DurableFileTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void throughLinks_data();
  void throughLinks();
  void cutBySizeLimit_data();
  void cutBySizeLimit();
};

// A write to `path` in a folder of files ("name") and links ("name>target", a target starting
// with "/" taken from the folder's root): the folder synced is the one the file's links lead to,
// where the bytes land (in `landed`), and the links stay. A link to no file yet makes the file,
// and the folder when missing; links that loop are replaced by the file.
void DurableFileTest::throughLinks_data() {
  QTest::addColumn<QStringList>("setup");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("folder");  // synced
  QTest::addColumn<QString>("landed");
  QTest::newRow("plain file") << QStringList{"app/file.json"} << "app/file.json"
                              << "app"
                              << "app/file.json";
  QTest::newRow("no file yet") << QStringList{} << "app/file.json"
                               << "app"
                               << "app/file.json";
  QTest::newRow("link to another folder")
      << QStringList{"data/file.json", "app/file.json>/data/file.json"} << "app/file.json"
      << "data"
      << "data/file.json";
  QTest::newRow("relative link") << QStringList{"data/file.json", "app/file.json>../data/file.json"}
                                 << "app/file.json"
                                 << "data"
                                 << "data/file.json";
  QTest::newRow("link to a link") << QStringList{"data/file.json",
                                                 "more/file.json>../data/file.json",
                                                 "app/file.json>../more/file.json"}
                                  << "app/file.json"
                                  << "data"
                                  << "data/file.json";
  QTest::newRow("link to a linked folder")
      << QStringList{"data/file.json", "more>data", "app/file.json>../more/file.json"}
      << "app/file.json"
      << "data"
      << "data/file.json";
  QTest::newRow("dangling link") << QStringList{"data/", "app/file.json>../data/file.json"}
                                 << "app/file.json"
                                 << "data"
                                 << "data/file.json";
  QTest::newRow("dangling link into a missing folder")
      << QStringList{"app/file.json>../data/new/file.json"} << "app/file.json"
      << "data/new"
      << "data/new/file.json";
  QTest::newRow("links in a loop")
      << QStringList{"app/other.json>file.json", "app/file.json>other.json"} << "app/file.json"
      << "app"
      << "app/file.json";
}

void DurableFileTest::throughLinks() {
  QFETCH(QStringList, setup);
  QFETCH(QString, path);
  QFETCH(QString, folder);
  QFETCH(QString, landed);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QDir root(dir.path());
  QStringList links;
  for (const QString& entry : setup) {
    const QString name = entry.section('>', 0, 0);
    QVERIFY(root.mkpath(QFileInfo(root.filePath(name)).path()));
    if (name.endsWith('/')) continue;
    if (!entry.contains('>')) {
      QVERIFY(DurableFile::write(root.filePath(name), "old"));
      continue;
    }
    const QString target = entry.section('>', 1);
    QVERIFY(
        QFile::link(target.startsWith('/') ? root.path() + target : target, root.filePath(name)));
    links << name;
  }
  const QString file = root.filePath(path);
  const QString expectedFolder = QFileInfo(root.filePath(folder)).absoluteFilePath();
  QCOMPARE(DurableFile::syncedFolder(file), expectedFolder);

  QVERIFY(DurableFile::write(file, "new"));
  QVERIFY(QFileInfo(root.filePath(landed)).isFile());
  QVERIFY(!QFileInfo(root.filePath(landed)).isSymbolicLink());
  QCOMPARE(bytesOf(root.filePath(landed)), QByteArray("new"));
  QCOMPARE(bytesOf(file), QByteArray("new"));
  QCOMPARE(QFileInfo(root.filePath(landed)).absolutePath(), expectedFolder);
  // The links stay (but one the write replaced); no temporary file is left.
  for (const QString& link : links)
    if (link != landed) QVERIFY2(QFileInfo(root.filePath(link)).isSymbolicLink(), qPrintable(link));
  QStringList expected;
  for (QString name : setup + QStringList{landed})
    for (name = name.section('>', 0, 0); !name.isEmpty(); name = name.section('/', 0, -2))
      if (!name.endsWith('/') && !expected.contains(name)) expected << name;
  expected.sort();
  QCOMPARE(entriesUnder(root.path()), expected);
}

// A write past the process's file size limit (SIGXFSZ ignored, as a disk that fills up) fails
// with the system's reason, and the old file stays.
void DurableFileTest::cutBySizeLimit_data() {
  QTest::addColumn<DiskFault>("fault");
  QTest::newRow("no byte allowed") << DiskFault::Full;
  QTest::newRow("cut after some bytes") << DiskFault::Cut;
}

void DurableFileTest::cutBySizeLimit() {
  QFETCH(DiskFault, fault);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("file.json"));
  QVERIFY(DurableFile::write(path, "old"));
  DurableFile::Result written;
  {
    const DiskFaultScope scope(fault);
    written = DurableFile::write(path, QByteArray(int(kDiskCutAt) * 10, 'x'));
  }
  QVERIFY(!written);
  QCOMPARE(QString::fromStdString(written.error), DiskFaultScope::reason(fault));
  QCOMPARE(bytesOf(path), QByteArray("old"));
  QCOMPARE(entriesOf(dir.path()), QStringList{"file.json"});
}

QTEST_GUILESS_MAIN(DurableFileTest)
#include "whole_file_writes_test.moc"
