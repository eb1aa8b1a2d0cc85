// The kiosk program: one full-screen window of ordering screens.

#include <QApplication>
#include <QString>
#include <memory>

#include "platform/quit_signals.h"
#include "platform/settings_lock.h"
#include "route/app_shell.h"
#include "route/kiosk_process.h"
#include "route/kiosk_root.h"
#include "services/detached_task.h"

int main(int argc, char** argv) {
  KioskProcess::prepare();
  const QString settingsFile = KioskProcess::settingsFile();
  // Made first, it goes last: after the root's close has written what it keeps.
  const std::unique_ptr<SettingsLock> lock = KioskProcess::lockSettings(settingsFile);
  if (!lock) return KioskProcess::kSettingsFolderTaken;
  QApplication app(argc, argv);
  // SIGTERM, SIGINT and SIGHUP end the event loop: the window and the root then close as on any
  // quit (the root's close journals a taken payment that nothing will book any more).
  const QuitSignals quitSignals;
  std::unique_ptr<KioskRoot> root;
  std::unique_ptr<AppShell> shell;
  runDetached(&app, "start-up", AppShell::launch(settingsFile, &root, &shell));
  return app.exec();
}
