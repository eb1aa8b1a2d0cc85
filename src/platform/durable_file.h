#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <optional>
#include <string>

// Writes a file whole or not at all, the one way the kiosk writes its files: the bytes go to a
// temporary file in the same folder (made when missing), every write checked, flushed, the size
// on disk compared, synced to the disk; then the temporary file is renamed over the file and the
// folder synced. Until the rename the old file stays as it was; a failure before it leaves no
// temporary file behind. A path through symbolic links writes their target: the temporary file,
// the rename and the folder synced are the target's, and the links stay.
class DurableFile {
 public:
  enum class Step { Open, Write, Sync, Rename, SyncFolder };

  // A file only its owner may read and write.
  static constexpr QFileDevice::Permissions ownerOnly =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner;

  struct Result {
    bool written = true;
    // Why not, fit for a log line: the step and the system's reason ("flush: File too large").
    std::string error;
    explicit operator bool() const { return written; }
  };

  // The file gets the permissions from its first byte on; without them it keeps those of the
  // file it replaces (a new one those the process gives). A failed folder sync is reported,
  // though the file already holds the new bytes: the rename may not survive a power cut.
  static Result write(const QString& path, QByteArrayView bytes,
                      std::optional<QFileDevice::Permissions> permissions = std::nullopt);

  // The folder a write to path renames in and syncs: that of the file its links lead to (the
  // last one may name no file yet, which the write creates); for links that loop, the path's.
  static QString syncedFolder(const QString& path);

  // For tests: every later write fails at the step as though the system had refused it, until
  // called with nullopt.
  static void failAt(std::optional<Step> step);
};
