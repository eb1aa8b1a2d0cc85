#pragma once

#include <sys/resource.h>

#include <QString>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include "platform/durable_file.h"

// Ways the disk fails a file write: full, cutting the file short, a sync or a rename refused.
enum class DiskFault { Full, Cut, Sync, Rename };
Q_DECLARE_METATYPE(DiskFault)

// Writes past this many bytes fail on a disk that cuts.
inline constexpr rlim_t kDiskCutAt = 40;

// The fault while it lives. A full or cutting disk is the process's file size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored): a write past it fails as it does on a full disk, for every
// regular file the process writes meanwhile. A sync or rename fails through DurableFile's seam.
class DiskFaultScope {
 public:
  explicit DiskFaultScope(DiskFault fault) {
    if (fault == DiskFault::Sync || fault == DiskFault::Rename) {
      DurableFile::failAt(fault == DiskFault::Sync ? DurableFile::Step::Sync
                                                   : DurableFile::Step::Rename);
      return;
    }
    limited_ = true;
    getrlimit(RLIMIT_FSIZE, &before_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = fault == DiskFault::Full ? 0 : kDiskCutAt;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~DiskFaultScope() {
    DurableFile::failAt(std::nullopt);
    if (!limited_) return;
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
  }
  DiskFaultScope(const DiskFaultScope&) = delete;
  DiskFaultScope& operator=(const DiskFaultScope&) = delete;

  // What a write under the fault reports: the step and the system's reason.
  static QString reason(DiskFault fault) {
    switch (fault) {
      case DiskFault::Full:
      case DiskFault::Cut:
        return QStringLiteral("write: ") + QString::fromLocal8Bit(std::strerror(EFBIG));
      case DiskFault::Sync:
        return QStringLiteral("sync: failure injected");
      case DiskFault::Rename:
        return QStringLiteral("rename: failure injected");
    }
    return {};
  }

  // The rows of a test run under each fault.
  static void addRows() {
    QTest::addColumn<DiskFault>("fault");
    QTest::newRow("full disk") << DiskFault::Full;
    QTest::newRow("disk cuts the file") << DiskFault::Cut;
    QTest::newRow("sync fails") << DiskFault::Sync;
    QTest::newRow("rename fails") << DiskFault::Rename;
  }

 private:
  bool limited_ = false;
  rlimit before_{};
  void (*handler_)(int) = SIG_DFL;
};
