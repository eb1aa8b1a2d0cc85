#pragma once

#include <QString>

// One process's hold on the kiosk's settings folder (the settings file and the unbooked-sales
// journal beside it): an exclusive flock(2) on "kiosk.lock" in that folder, taken without waiting
// when made and held until destroyed. The kernel lets it go when the process ends however it ends,
// so a killed process's lock is taken by the next start; no pid is trusted and nothing goes
// stale by age. The file stays between runs; while held it names its holder (pid, host, since
// when) for the refusal of a second start.
class SettingsLock {
 public:
  static constexpr const char* kFileName = "kiosk.lock";

  // Takes the lock of the folder settingsFile is in, making the folder when missing.
  explicit SettingsLock(const QString& settingsFile);
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // The lock file.
  const QString& path() const { return path_; }
  // Whether another process holds it (else, when not held, the system refused the lock file).
  bool heldElsewhere() const { return heldElsewhere_; }
  // Why it is not held, for a log line: the holder as its file names it ("process 1234 on host
  // kiosk-3 since 2025-06-01T10:00:00.000Z"), or the system's reason.
  const QString& refusal() const { return refusal_; }

 private:
  QString path_;
  int fd_ = -1;
  bool heldElsewhere_ = false;
  QString refusal_;
};
