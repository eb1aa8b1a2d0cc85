#include "platform/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>
#include <cerrno>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

std::optional<DurableFile::Step> injected;

const char* nameOf(DurableFile::Step step) {
  switch (step) {
    case DurableFile::Step::Open:
      return "open";
    case DurableFile::Step::Write:
      return "write";
    case DurableFile::Step::Sync:
      return "sync";
    case DurableFile::Step::Rename:
      return "rename";
    case DurableFile::Step::SyncFolder:
      return "sync folder";
  }
  return "write";
}

DurableFile::Result failed(DurableFile::Step step, const QString& reason) {
  return {false, std::string(nameOf(step)) + ": " + reason.toStdString()};
}

// The system's reason (`error`, the errno of the failed call, 0 for none), else the file's; a
// write cut short by the system (a full disk, the file size limit) leaves the file without one.
DurableFile::Result failed(DurableFile::Step step, const QFileDevice& file, int error = 0) {
  if (error != 0) return failed(step, qt_error_string(error));
  return failed(step, file.error() != QFileDevice::NoError
                          ? file.errorString()
                          : QStringLiteral("the disk took only part of the bytes"));
}

// Links followed at most, as the system does (Linux's MAXSYMLINKS).
constexpr int kMaxLinks = 40;

// The file a write to path replaces: an existing file's real path; a link to no file yet, the
// file it names; links that loop, the path itself (the rename replaces the link).
QString targetOf(const QString& path) {
  QFileInfo info(path);
  if (const QString real = info.canonicalFilePath(); !real.isEmpty()) return real;
  for (int links = 0; info.isSymbolicLink() && links < kMaxLinks; ++links)
    info.setFile(info.symLinkTarget());
  return info.isSymbolicLink() ? QFileInfo(path).absoluteFilePath() : info.absoluteFilePath();
}

// Whether the test seam fails this step.
bool failsAt(DurableFile::Step step) { return injected == step; }

const QString kInjected = QStringLiteral("failure injected");

bool syncFile(int handle) {
#if defined(Q_OS_WIN)
  return handle >= 0 && _commit(handle) == 0;
#else
  return handle >= 0 && ::fsync(handle) == 0;
#endif
}

// The rename made durable. Where the file system cannot sync a folder (EINVAL) there is nothing
// more to do. Windows has no folder to sync.
bool syncFolder([[maybe_unused]] const QString& folder) {
#if defined(Q_OS_WIN)
  return true;
#else
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
#endif
}

}  // namespace

QString DurableFile::syncedFolder(const QString& path) {
  return QFileInfo(targetOf(path)).absolutePath();
}

DurableFile::Result DurableFile::write(const QString& path, QByteArrayView bytes,
                                       std::optional<QFileDevice::Permissions> permissions) {
  // QSaveFile given the target itself: the rename and the folder synced are the target's.
  const QString target = targetOf(path);
  const QString folder = QFileInfo(target).absolutePath();
  if (!QDir().mkpath(folder))
    return failed(Step::Open, QStringLiteral("the folder cannot be made"));
  QSaveFile file(target);
  if (failsAt(Step::Open)) return failed(Step::Open, kInjected);
  if (!file.open(QIODevice::WriteOnly)) return failed(Step::Open, file);
  // Every failure below drops the temporary file (QSaveFile's destructor) and the old file stays.
  if (permissions && !file.setPermissions(*permissions)) return failed(Step::Open, file);
  if (failsAt(Step::Write)) return failed(Step::Write, kInjected);
  errno = 0;
  if (file.write(bytes.data(), bytes.size()) != bytes.size())
    return failed(Step::Write, file, errno);
  // QSaveFile keeps small writes in its buffer, and its commit() takes a failed flush of them for
  // success (a full disk leaves an empty file): flushed and checked here, the size too.
  errno = 0;
  if (!file.flush() || file.error() != QFileDevice::NoError)
    return failed(Step::Write, file, errno);
  if (file.size() != bytes.size())
    return failed(
        Step::Write,
        QStringLiteral("%1 of %2 bytes on disk").arg(file.size()).arg(qint64(bytes.size())));
  if (failsAt(Step::Sync)) return failed(Step::Sync, kInjected);
  if (!syncFile(file.handle())) return failed(Step::Sync, qt_error_string(errno));
  if (failsAt(Step::Rename)) return failed(Step::Rename, kInjected);
  if (!file.commit()) return failed(Step::Rename, file);
  if (failsAt(Step::SyncFolder)) return failed(Step::SyncFolder, kInjected);
  if (!syncFolder(folder)) return failed(Step::SyncFolder, qt_error_string(errno));
  return {};
}

void DurableFile::failAt(std::optional<Step> step) { injected = step; }
