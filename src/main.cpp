// The kiosk program: one full-screen window of ordering screens.

#include <QApplication>
#include <memory>

#include "route/app_shell.h"
#include "route/kiosk_process.h"
#include "route/kiosk_root.h"
#include "services/detached_task.h"

int main(int argc, char** argv) {
  KioskProcess::prepare();
  QApplication app(argc, argv);
  std::unique_ptr<KioskRoot> root;
  std::unique_ptr<AppShell> shell;
  runDetached(&app, "start-up", AppShell::launch(&root, &shell));
  return app.exec();
}
