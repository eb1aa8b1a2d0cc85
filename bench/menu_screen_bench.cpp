// The menu screen on the offscreen platform with a generated store (100 categories, 2,000 or
// 4,000 items, each with a picture served from loopback):
// - from the download's answer bytes to the screen's first painted frame, against decoding the
//   same bytes (JSON and records) alone; the ratio is reported as "ratio";
// - a category switch until the screen is painted again;
// - a tap on a tile without options until its badge and the footer are painted again, with 50
//   lines in the cart.
// Only the tiles in sight are built and painted; "painted" reports how many were.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>

#include "fakes/fake_images.h"
#include "fakes/fake_local_server.h"
#include "generated/json/base/json_convert.h"
#include "model/left_menu_entity.h"
#include "pages/menu_page.h"
#include "services/cart_provider.h"
#include "services/image_cache.h"
#include "services/shared_state.h"
#include "ui/design_scale.h"
#include "ui/navigator.h"
#include "widgets/display_item.h"
#include "widgets/item_grid_view.h"

namespace {

constexpr int kCategories = 100;
const QString kHost = QStringLiteral("127.0.0.149");

Json sampleStore() {
  QFile file(QStringLiteral(KIOSK_TEST_DATA "/sample_store.json"));
  file.open(QIODevice::ReadOnly);
  return Json::parse(file.readAll().toStdString());
}

// The sample store grown to `items` items over 100 categories; every tenth item has options
// (variants and modifiers), the rest none. Each item has its own picture on the loopback host.
std::string largeStoreText(int items) {
  const Json sample = sampleStore();
  Json store = sample;
  const Json& withOptions = sample["menuItems"][0];
  const Json& plain = sample["menuItems"][2];
  const Json& category = sample["menuCategories"][0];
  Json& categories = store["menuCategories"] = Json::array();
  for (int c = 0; c < kCategories; ++c) {
    Json copy = category;
    copy["id"] = 1000 + c;
    copy["orderIndex"] = c;
    categories.push_back(std::move(copy));
  }
  Json& list = store["menuItems"] = Json::array();
  Json& images = store["images"] = Json::array();
  images.push_back(sample["images"][0]);  // the logo
  for (int i = 0; i < items; ++i) {
    Json copy = i % 10 == 9 ? withOptions : plain;
    copy["id"] = 10000 + i;
    copy["menuCategoryID"] = 1000 + i % kCategories;
    copy["orderIndex"] = i;
    copy["imageID"] = 20000 + i;
    list.push_back(std::move(copy));
    images.push_back(
        {{"id", 20000 + i},
         {"imageUrl",
          QStringLiteral("http://%1:5000/images/item-%2.png").arg(kHost).arg(i).toStdString()}});
  }
  return store.dump();
}

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// A window with a navigator showing one menu screen that is handed its download.
struct Screen {
  Navigator navigator;
  MenuPage* page = nullptr;

  Screen() {
    navigator.resize(1080, 1920);
    DesignScale::setWindowSize(QSizeF(1080, 1920));
    navigator.show();
    page = new MenuPage(nullptr, false);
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
    auto data = JsonConvert::fromJsonAsT<LeftMenuData>(Json::parse(text));
    benchmark::DoNotOptimize(data);
  }
}

// Bytes to the first painted frame, with the decoding timed apart in the same run.
void bytesToFirstFrame(benchmark::State& state) {
  const int items = int(state.range(0));
  const std::string text = largeStoreText(items);
  serveImages(items);
  double decode = 0, total = 0;
  int painted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CartProvider::instance().clearCart();
    CartProvider::instance().initOrder(3);
    auto screen = std::make_unique<Screen>();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    auto data = JsonConvert::fromJsonAsT<LeftMenuData>(Json::parse(text));
    const auto t1 = std::chrono::steady_clock::now();
    screen->page->applyDownload(data);
    screen->paint();
    const auto t2 = std::chrono::steady_clock::now();
    decode += seconds(t1 - t0);
    total += seconds(t2 - t0);
    painted = screen->page->itemGrid()->grid()->lastPaintedCount();
    state.PauseTiming();
    screen.reset();
    QCoreApplication::processEvents();  // lets the picture loads run out
    state.ResumeTiming();
  }
  state.counters["decode_ms"] = 1000 * decode / double(state.iterations());
  state.counters["frame_ms"] = 1000 * total / double(state.iterations());
  state.counters["ratio"] = total / decode;
  state.counters["painted"] = painted;
}

std::unique_ptr<Screen> loadedScreen(int items) {
  CartProvider::instance().clearCart();
  CartProvider::instance().initOrder(3);
  auto screen = std::make_unique<Screen>();
  screen->page->applyDownload(
      JsonConvert::fromJsonAsT<LeftMenuData>(Json::parse(largeStoreText(items))));
  screen->paint();
  return screen;
}

void categorySwitch(benchmark::State& state) {
  serveImages(int(state.range(0)));
  auto screen = loadedScreen(int(state.range(0)));
  int next = 1;
  for (auto _ : state) {
    screen->page->_categoryOnChanged(next);
    screen->paintChanges();
    state.PauseTiming();
    QCoreApplication::processEvents();  // the new tiles' picture loads
    state.ResumeTiming();
    next = (next + 37) % kCategories;
  }
  state.counters["painted"] = screen->page->itemGrid()->grid()->lastPaintedCount();
}

// A tap on the first tile (no options) with 50 lines in the cart; the new line is taken out
// again outside the timing.
void tapOnTile(benchmark::State& state) {
  serveImages(int(state.range(0)));
  auto screen = loadedScreen(int(state.range(0)));
  CartProvider& cart = CartProvider::instance();
  ItemGridView* grid = screen->page->itemGrid();
  for (int i = 0; i < 50; ++i) cart.addItem(grid->tiles()[i % 3].item);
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

BENCHMARK(decodeOnly)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(bytesToFirstFrame)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(categorySwitch)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(tapOnTile)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QTemporaryDir dir;
  ImageCache::instance().setDirectory(dir.filePath("images"));
  FakeLocalServer server(QHostAddress(kHost), 5000);
  if (!server.listen()) return 1;
  imageServer = &server;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
