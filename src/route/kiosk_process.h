#pragma once

#include <sysexits.h>

#include <QCoreApplication>
#include <QString>
#include <memory>

#include "platform/key_value_store.h"
#include "platform/process_memory.h"
#include "platform/settings_lock.h"
#include "platform/touch_keyboard.h"
#include "services/log_categories.h"
#include "ui/design_scale.h"

namespace KioskProcess {

// Where the settings file lives: the user's config folder + these names.
inline constexpr const char* kOrganization = "velmix";
inline constexpr const char* kApplication = "kiosk";

// The exit status of a start that may not run on its settings folder: another process holds it
// (EX_TEMPFAIL: a start after that one has ended runs), or it could not be locked at all, which
// the line on standard error tells.
inline constexpr int kSettingsFolderTaken = EX_TEMPFAIL;

// What the kiosk program sets up before its application is made: how the process takes memory,
// the screen's scaling and the touch keyboard's input method.
inline void prepare() {
  ProcessMemory::prepareProcess();
  DesignScale::prepareApplication();
  TouchKeyboard::prepareApplication();
}

// The kiosk's settings file, in the user's config folder of the application's names (set here).
inline QString settingsFile() {
  QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganization));
  QCoreApplication::setApplicationName(QString::fromLatin1(kApplication));
  return KeyValueStore::defaultPath();
}

// One kiosk to a settings folder: the lock of settingsFile's folder, taken before the root is made
// and held until after it is gone (through the root's orderly close, which writes the journal).
// Null when another process holds it or it cannot be taken: which process holds it, or why not,
// is then on standard error, and the program ends with kSettingsFolderTaken without making a
// root, so that nothing of the holder's settings or journal is read or written.
inline std::unique_ptr<SettingsLock> lockSettings(const QString& settingsFile) {
  auto lock = std::make_unique<SettingsLock>(settingsFile);
  if (lock->held()) return lock;
  if (lock->heldElsewhere())
    qCCritical(kioskLog, "the settings folder is in use by %s (%s): this kiosk does not start",
               qPrintable(lock->refusal()), qPrintable(lock->path()));
  else
    qCCritical(kioskLog, "the settings folder cannot be locked (%s, %s): this kiosk does not start",
               qPrintable(lock->path()), qPrintable(lock->refusal()));
  return nullptr;
}

}  // namespace KioskProcess
