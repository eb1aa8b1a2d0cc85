// The resident memory of the kiosk process at the menu with a large store (8,000 items unless
// given): the kiosk's own start (as its main runs it) on the offscreen platform, against a fake
// local server in a child process that serves a generated store (100 categories, each item with
// its own picture) on a free 127.0.0.x. A tap on the attract screen, a tap on "To Go", and once
// the menu has painted and its pictures in sight have loaded, VmRSS and VmHWM are printed.
//
//   kiosk_menu_memory [items]

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fakes/fake_images.h"
#include "fakes/fake_local_server.h"
#include "foundation/clock.h"
#include "generated/json/base/json.h"
#include "large_stores.h"
#include "pages/home_page.h"
#include "pages/menu_page.h"
#include "pages/start_page.h"
#include "process_memory.h"
#include "route/app_shell.h"
#include "route/kiosk_process.h"
#include "route/kiosk_root.h"
#include "services/detached_task.h"
#include "ui/navigator.h"
#include "widgets/item_grid_view.h"
#include "widgets/tile_grid_view.h"

namespace {

// The child: the local server with the store and its pictures; writes the address it listens on
// to `out`, then serves until the parent goes.
int serveStore(int items, int out) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "kiosk_menu_memory_server";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  SystemClock clock;
  std::unique_ptr<FakeLocalServer> server;
  QString host;
  for (int last = 150; last < 250 && !server; ++last) {
    host = QStringLiteral("127.0.0.%1").arg(last);
    server = std::make_unique<FakeLocalServer>(clock, QHostAddress(host), 5000);
    if (!server->listen()) server.reset();
  }
  if (!server) return 1;
  server->setStore(Json::parse(menuStoreText(items, host.toStdString())));
  const QByteArray png = pngBytes(placeholderImage(QString(), QSize(200, 200), Qt::darkCyan));
  for (int i = 0; i < items; ++i)
    server->serveImage(QStringLiteral("/images/item-%1.png").arg(i), png);
  if (!tellParent(out, host.toLatin1())) return 1;
  return app.exec();
}

// The kiosk's settings: the branch of the generated store on the child's local server.
bool writeSettings(const QString& configDir, const QString& host) {
  const QString dir = configDir + QStringLiteral("/") +
                      QString::fromLatin1(AppShell::kOrganization) + QStringLiteral("/") +
                      QString::fromLatin1(AppShell::kApplication);
  if (!QDir().mkpath(dir)) return false;
  const Json settings = {{"localServerIP", host.toStdString()},
                         {"branchId", "branch-1"},
                         {"companyId", "company-1"},
                         {"deviceId", "memory-probe"}};
  QFile file(dir + QStringLiteral("/settings.json"));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string text = settings.dump();
  return file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int items = argc > 1 ? std::atoi(argv[1]) : 8000;
  if (items <= 0) {
    std::fprintf(stderr, "usage: kiosk_menu_memory [items]\n");
    return 2;
  }
  const Child child = startChild([items](int out) { return serveStore(items, out); });
  const std::string& host = child.line;
  if (host.empty()) {
    std::fprintf(stderr, "the fake local server did not start\n");
    return 1;
  }

  QTemporaryDir home;
  if (!home.isValid() ||
      !writeSettings(home.filePath(QStringLiteral("config")), QString::fromStdString(host)))
    return 1;
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "offscreen");

  // As the kiosk's main.
  KioskProcess::prepare();
  QApplication app(argc, argv);
  std::unique_ptr<KioskRoot> root;
  std::unique_ptr<AppShell> shell;
  runDetached(&app, "start-up", AppShell::launch(&root, &shell));

  // The customer's road to the menu, one step a poll; then the pictures get a second to load.
  enum class Step { Attract, Choice, Menu, Pictures } step = Step::Attract;
  Resident atAttract;
  int settled = 0, polls = 0, result = 1;
  // A page is tapped once it has stood for half a second (its slide-in is over).
  QWidget* shown = nullptr;
  int shownFor = 0;
  QTimer poll;
  const auto tap = [&shell](QWidget* widget) {
    QTest::mouseClick(shell->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(shell.get(), widget->rect().center()));
  };
  QObject::connect(&poll, &QTimer::timeout, &app, [&] {
    if (++polls > 1200) {  // a minute
      std::fprintf(stderr, "the menu did not open\n");
      app.exit(1);
      return;
    }
    if (!shell) return;
    QWidget* page = shell->navigator()->currentPage();
    shownFor = page == shown ? shownFor + 1 : 0;
    shown = page;
    if (shownFor < 10) return;
    switch (step) {
      case Step::Attract:
        if (auto* start = qobject_cast<StartPage*>(page)) {
          atAttract = resident();
          tap(start->findChild<QWidget*>(QStringLiteral("tapArea")));
          step = Step::Choice;
        }
        return;
      case Step::Choice:
        if (auto* choice = qobject_cast<HomePage*>(page)) {
          tap(choice->findChild<QWidget*>(QStringLiteral("toGoTile")));
          step = Step::Menu;
        }
        return;
      case Step::Menu:
        if (auto* menu = qobject_cast<MenuPage*>(page))
          if (menu->itemGrid() && menu->itemGrid()->grid()->lastPaintedCount() > 0)
            step = Step::Pictures;
        return;
      case Step::Pictures:
        if (++settled < 20) return;
        const Resident atMenu = resident();
        std::printf(
            "kiosk process, %d items: at the attract screen VmRSS %.1f MB; at the menu VmRSS "
            "%.1f MB, VmHWM %.1f MB\n",
            items, atAttract.rss, atMenu.rss, atMenu.hwm);
        result = 0;
        app.exit(0);
        return;
    }
  });
  poll.start(50);
  app.exec();
  shell.reset();
  root.reset();
  endChild(child);
  return result;
}
