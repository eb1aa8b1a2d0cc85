// The kiosk program: one full-screen window of ordering screens.

#include <QApplication>
#include <memory>

#include "platform/process_memory.h"
#include "platform/touch_keyboard.h"
#include "route/app_shell.h"
#include "route/kiosk_root.h"
#include "services/detached_task.h"
#include "ui/design_scale.h"

int main(int argc, char** argv) {
  ProcessMemory::prepareProcess();
  DesignScale::prepareApplication();
  TouchKeyboard::prepareApplication();
  QApplication app(argc, argv);
  std::unique_ptr<KioskRoot> root;
  std::unique_ptr<AppShell> shell;
  runDetached(&app, "start-up", AppShell::launch(&root, &shell));
  return app.exec();
}
