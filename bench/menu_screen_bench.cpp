// The menu screen on the offscreen platform with a generated store (100 categories, 2,000, 4,000
// or 8,000 items, each with a picture served from loopback):
// - the resident memory the screen adds with 8,000 items, from the answer's bytes to the first
//   frame with the pictures in sight loaded;
// - from the download's answer bytes to the screen's first painted frame, against simdjson's DOM
//   decode of the same bytes alone; the ratio is reported as "ratio";
// - a category switch until the screen is painted again, also on stores of 8 categories of 250,
//   1,000 or 4,000 items with long names, modifiers and combos, both to categories shown before
//   and to those shown for the first time (the names' lines not yet broken);
// - a tap on a tile without options until its badge and the footer are painted again, with 50
//   lines in the cart.
// Only the tiles in sight are built and painted; "painted" reports how many were.

#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "bench_reading.h"
#include "fakes/fake_images.h"
#include "fakes/fake_local_server.h"
#include "foundation/clock.h"
#include "generated/json/base/json_convert.h"
#include "large_stores.h"
#include "model/left_menu_entity.h"
#include "pages/menu_page.h"
#include "route/kiosk_root.h"
#include "route/kiosk_services.h"
#include "services/cart_provider.h"
#include "services/image_cache.h"
#include "ui/design_scale.h"
#include "ui/navigator.h"
#include "widgets/display_item.h"
#include "widgets/item_grid_view.h"
#include "widgets/tile_grid_view.h"

namespace {

constexpr int kCategories = 100;
const QString kHost = QStringLiteral("127.0.0.149");

std::string largeStoreText(int items) {
  return answerBytes(menuStoreText(items, kHost.toStdString()));
}

KioskRoot* kiosk = nullptr;  // the services of the screens, made by main

// A window with a navigator showing one menu screen that is handed its download.
struct Screen {
  Navigator navigator{kiosk->clock()};
  MenuPage* page = nullptr;

  Screen() {
    navigator.resize(1080, 1920);
    DesignScale::setWindowSize(QSizeF(1080, 1920));
    navigator.show();
    page = new MenuPage(kiosk->services(), kiosk->toasts(), nullptr, false);
    navigator.pushPage(page, Navigator::Transition::None);
    navigator.finishTransition();
    QCoreApplication::processEvents();
  }
  // Everything painted at once, as for a first frame.
  void paint() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    navigator.repaint();
  }
  // What has changed painted, as the window does on its next frame.
  void paintChanges() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(navigator.windowHandle(), QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(&navigator, QEvent::UpdateRequest);
  }
};

FakeLocalServer* imageServer = nullptr;

void serveImages(int items) {
  static int served = 0;
  const QByteArray png = pngBytes(placeholderImage(QString(), QSize(200, 200), Qt::darkCyan));
  for (; served < items; ++served)
    imageServer->serveImage(QStringLiteral("/images/item-%1.png").arg(served), png);
}

void decodeOnly(benchmark::State& state) {
  const std::string text = largeStoreText(int(state.range(0)));
  for (auto _ : state) {
    auto data = bytesToRecords(text);
    benchmark::DoNotOptimize(data);
  }
}

struct Summary {
  double records = 0, frame = 0, dom = 0;
};
std::map<int, Summary> summaries;

// Bytes to the first painted frame, with the reading to records and simdjson's DOM decode of the
// same bytes alone (a parser kept warm, the text already padded) timed apart in the same run, as
// processor time.
void bytesToFirstFrame(benchmark::State& state) {
  const int items = int(state.range(0));
  const std::string text = largeStoreText(items);
  const simdjson::padded_string padded(text);
  simdjson::dom::parser parser;
  simdjson::dom::element warm;
  if (parser.parse(padded).get(warm)) state.SkipWithError("simdjson cannot decode the store");
  serveImages(items);
  double records = 0, total = 0, dom = 0;
  int painted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kiosk->cart().clearCart();
    kiosk->cart().initOrder(3);
    auto screen = std::make_unique<Screen>();
    state.ResumeTiming();
    const double t0 = cpuSeconds();
    auto data = bytesToRecords(text);
    const double t1 = cpuSeconds();
    screen->page->applyDownload(data);
    screen->paint();
    const double t2 = cpuSeconds();
    records += t1 - t0;
    total += t2 - t0;
    painted = screen->page->itemGrid()->grid()->lastPaintedCount();
    state.PauseTiming();
    data.reset();
    screen.reset();
    QCoreApplication::processEvents();  // lets the picture loads run out
    settleFreedMemory();
    const double t3 = cpuSeconds();
    simdjson::dom::element root;
    if (parser.parse(padded).get(root)) state.SkipWithError("simdjson cannot decode the store");
    benchmark::DoNotOptimize(root);
    dom += cpuSeconds() - t3;
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["records_ms"] = 1000 * records / n;
  state.counters["frame_ms"] = 1000 * total / n;
  state.counters["simdjson_dom_ms"] = 1000 * dom / n;
  state.counters["ratio"] = total / dom;
  state.counters["painted"] = painted;
  summaries[items] = {1000 * records / n, 1000 * total / n, 1000 * dom / n};
}

// The process's resident memory in MB (VmRSS).
double residentMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}

// The stores of residentAtMenu, made by a child process before the application starts, so that
// making them leaves nothing in this process's heap.
std::string residentStorePath(int items) {
  return QDir::temp().filePath(QStringLiteral("kiosk-menu-bench-%1.json").arg(items)).toStdString();
}
void makeResidentStores() {
  const pid_t child = fork();
  if (child == 0) {
    std::ofstream(residentStorePath(8000), std::ios::binary) << largeStoreText(8000);
    _exit(0);
  }
  if (child > 0) waitpid(child, nullptr, 0);
}

// The resident memory of the process at the menu screen with its download read, its first frame
// painted and the pictures in sight loaded, and what the screen added to it from just before the
// answer's bytes arrived.
void residentAtMenu(benchmark::State& state) {
  const int items = int(state.range(0));
  serveImages(items);
  double before = 0, after = 0;
  for (auto _ : state) {
    kiosk->cart().clearCart();
    kiosk->cart().initOrder(3);
    auto screen = std::make_unique<Screen>();
    QCoreApplication::processEvents();
    std::ifstream in(residentStorePath(items), std::ios::binary);
    std::string text = answerBytes(std::string(std::istreambuf_iterator<char>(in), {}));
    if (text.empty()) state.SkipWithError("no store made");
    before = residentMegabytes();
    auto data = bytesToRecords(text);
    std::string().swap(text);  // the answer's bytes go with the request
    screen->page->applyDownload(data);
    data.reset();  // the screen keeps what it needs
    screen->paint();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    screen->paint();
    after = residentMegabytes();
    benchmark::DoNotOptimize(screen);
  }
  state.counters["before_MB"] = before;
  state.counters["after_MB"] = after;
  state.counters["menu_MB"] = after - before;
}

std::unique_ptr<Screen> loadedScreen(const std::string& storeText) {
  kiosk->cart().clearCart();
  kiosk->cart().initOrder(3);
  auto screen = std::make_unique<Screen>();
  screen->page->applyDownload(bytesToRecords(storeText));
  screen->paint();
  // The first category's pictures and what showing the screen left for later.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  screen->paintChanges();
  return screen;
}
std::unique_ptr<Screen> loadedScreen(int items) { return loadedScreen(largeStoreText(items)); }

// Counts the paints of a widget.
struct PaintCount : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Switches through the categories, each painted and its pictures loaded before the next. Each
// switch paints the grid's new tiles in its own time ("grid_paints" counts them a switch).
void switchCategories(benchmark::State& state, Screen& screen, int categories, int step) {
  PaintCount grid;
  screen.page->itemGrid()->grid()->viewport()->installEventFilter(&grid);
  int next = 1, timedPaints = 0;
  for (auto _ : state) {
    screen.page->_categoryOnChanged(next);
    const int before = grid.paints;
    screen.paintChanges();
    timedPaints += grid.paints - before;
    state.PauseTiming();
    QCoreApplication::processEvents();  // the new tiles' picture loads
    state.ResumeTiming();
    next = (next + step) % categories;
  }
  state.counters["painted"] = screen.page->itemGrid()->grid()->lastPaintedCount();
  state.counters["grid_paints"] = double(timedPaints) / double(state.iterations());
}

void categorySwitch(benchmark::State& state) {
  serveImages(int(state.range(0)));
  auto screen = loadedScreen(int(state.range(0)));
  switchCategories(state, *screen, kCategories, 37);
}

// 8 categories of range(0) items each, with long names.
constexpr int kWideCategories = 8;
void categorySwitchWide(benchmark::State& state) {
  const int perCategory = int(state.range(0));
  serveImages(kWideCategories * perCategory);
  auto screen = loadedScreen(
      answerBytes(wideMenuStoreText(kWideCategories, perCategory, kHost.toStdString())));
  switchCategories(state, *screen, kWideCategories, 3);
  state.counters["items"] = double(screen->page->itemGrid()->tileCount());
}

// A tap on the first tile (no options) with 50 lines in the cart; the new line is taken out
// again outside the timing.
void tapOnTile(benchmark::State& state) {
  serveImages(int(state.range(0)));
  auto screen = loadedScreen(int(state.range(0)));
  CartProvider& cart = kiosk->cart();
  ItemGridView* grid = screen->page->itemGrid();
  for (int i = 0; i < 50; ++i) cart.addItem(grid->tile(i % 3).item);
  screen->paint();
  QWidget* viewport = grid->grid()->viewport();
  const QPoint at = DisplayItem::cardRect(grid->tileRect(0)).center();
  for (auto _ : state) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    screen->paintChanges();
    state.PauseTiming();
    QCoreApplication::processEvents();  // picture loads, badge animation frames
    if (cart.cartLines().size() != 51) state.SkipWithError("the tap added no line");
    cart.removeItem();
    state.ResumeTiming();
  }
  state.counters["lines"] = double(cart.cartLines().size());
}

}  // namespace

// First, so no other benchmark's heap is in its figures.
BENCHMARK(residentAtMenu)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeOnly)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(bytesToFirstFrame)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(categorySwitch)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(categorySwitchWide)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
// Each run a new screen switched to 5 categories it has not shown (1, 4, 7, 2, 5).
BENCHMARK(categorySwitchWide)
    ->Name("categoryFirstShownWide")
    ->Arg(250)
    ->Arg(4000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(tapOnTile)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  makeResidentStores();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  KioskRoot root;
  kiosk = &root;
  QTemporaryDir dir;
  root.images().setDirectory(dir.filePath("images"));
  FakeLocalServer server(root.clock(), QHostAddress(kHost), 5000);
  if (!server.listen()) return 1;
  imageServer = &server;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [items, s] : summaries)
    std::printf(
        "menu, %d items: bytes to first frame %.2f ms (records %.2f ms), simdjson DOM decode "
        "%.2f ms, ratio %.2f\n",
        items, s.frame, s.records, s.dom, s.frame / s.dom);
  return 0;
}
