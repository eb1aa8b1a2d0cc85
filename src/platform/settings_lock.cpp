#include "platform/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <cerrno>
#include <cstring>

#include "platform/platform_log.h"

namespace {

// The holder's three short lines; a longer text is not read further.
constexpr qsizetype kTextLimit = 512;
constexpr qsizetype kHostLimit = 64;

QString reason(const char* step, int error) {
  return QString::fromLatin1(step) + QStringLiteral(": ") +
         QString::fromLocal8Bit(std::strerror(error));
}

// The line the holder writes: "pid 1234", "host kiosk-3", "since 2025-06-01T10:00:00.000Z".
QByteArray holderText() {
  return "pid " + QByteArray::number(qint64(::getpid())) + "\nhost " +
         QSysInfo::machineHostName().toUtf8().left(kHostLimit) + "\nsince " +
         QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1() + '\n';
}

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// The holder as its text names it, keeping of each field only what the field may hold.
QString holderNamed(const QByteArray& text) {
  QByteArray pid, host;
  QString since;
  for (const QByteArray& line : text.split('\n')) {
    const qsizetype space = line.indexOf(' ');
    if (space <= 0) continue;
    const QByteArrayView key = QByteArrayView(line).first(space);
    const QByteArray value = line.mid(space + 1);
    if (key == "pid") {
      bool number = false;
      const qint64 id = value.size() <= 10 ? value.toLongLong(&number) : 0;
      if (number && id > 0) pid = QByteArray::number(id);
    } else if (key == "host") {
      host.clear();
      for (const char c : value.left(kHostLimit))
        if (isHostCharacter(c)) host += c;
    } else if (key == "since") {
      const QDateTime moment = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
      since = moment.isValid() ? moment.toUTC().toString(Qt::ISODateWithMs) : QString();
    }
  }
  if (pid.isEmpty()) return QStringLiteral("another process (its lock file names none yet)");
  QString holder = QStringLiteral("process ") + QString::fromLatin1(pid);
  if (!host.isEmpty()) holder += QStringLiteral(" on host ") + QString::fromLatin1(host);
  if (!since.isEmpty()) holder += QStringLiteral(" since ") + since;
  return holder;
}

}  // namespace

SettingsLock::SettingsLock(const QString& settingsFile) {
  const QFileInfo settings(settingsFile);
  path_ = settings.dir().filePath(QString::fromLatin1(kFileName));
  if (!QDir().mkpath(settings.absolutePath())) {
    refusal_ = QStringLiteral("the folder cannot be made");
    return;
  }
  // A link is refused: the holder's text replaces this file's bytes and no other's. The
  // descriptor stays out of the programs the kiosk starts, which would hold the lock after it.
  const QByteArray name = QFile::encodeName(path_);
  int fd = -1;
  do {
    fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    refusal_ = reason("open", errno);
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    refusal_ = QStringLiteral("open: not a plain file");
    ::close(fd);
    return;
  }
  int locked = -1;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      heldElsewhere_ = true;
      QByteArray text(kTextLimit, Qt::Uninitialized);
      const ssize_t got = ::pread(fd, text.data(), std::size_t(text.size()), 0);
      text.truncate(got > 0 ? qsizetype(got) : 0);
      refusal_ = holderNamed(text);
    } else {
      refusal_ = reason("flock", error);
    }
    ::close(fd);
    return;
  }
  fd_ = fd;
  // The name is for the refusal of a second start; the lock holds without it.
  const QByteArray text = holderText();
  QString failed;
  if (::ftruncate(fd_, 0) != 0) {
    failed = reason("truncate", errno);
  } else if (const ssize_t put = ::pwrite(fd_, text.constData(), std::size_t(text.size()), 0);
             put != ssize_t(text.size())) {
    failed = put < 0 ? reason("write", errno) : QStringLiteral("write: cut short");
  }
  if (!failed.isEmpty())
    qCWarning(platformLog, "%s does not name this process: %s", qPrintable(path_),
              qPrintable(failed));
}

SettingsLock::~SettingsLock() {
  if (fd_ < 0) return;
  // Held by no one from here on: the file names no one until the next holder.
  [[maybe_unused]] const int cleared = ::ftruncate(fd_, 0);
  ::close(fd_);  // the lock goes with the file's last descriptor
}
