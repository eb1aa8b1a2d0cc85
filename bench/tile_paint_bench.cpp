// One menu tile painted on the offscreen platform at the 1080 x 1920 design size, with a picture
// and two prices, for names of 12, 48, 96 and 192 characters: a repaint of a tile already shown
// (tilePaint), and a tile's first paint, which breaks its name into lines (tileFirstPaint).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <memory>

#include "ui/design_scale.h"
#include "widgets/display_item.h"
#include "widgets/tile_name_lines.h"

namespace {

// Words of a menu name cut to `length` characters.
QString nameOfLength(int length) {
  const QString words = QStringLiteral(
      "Slow-roasted pulled pork shoulder with smoked cheddar, pickled red onions and chipotle "
      "mayo on a toasted brioche bun ");
  QString name;
  while (name.size() < length) name += words;
  return name.left(length);
}

// A tile of the grid at the design size: three columns beside the category list.
const QRect kCell(0, 0, 276, 366);

// Paints the tile of a name of range(0) characters over and over; `firstPaint` paints it each
// time as a tile not shown before.
void paintTiles(benchmark::State& state, bool firstPaint) {
  const QString name = nameOfLength(int(state.range(0)));
  const QStringList prices{QStringLiteral("$8.50"), QStringLiteral("$10.50")};
  QPixmap picture(QSize(200, 200));
  picture.fill(Qt::darkCyan);
  QImage target(kCell.size(), QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  QPainter painter(&target);
  auto names = std::make_unique<TileNameCache>();
  DisplayItem::paintTile(painter, kCell, &picture, name, prices, *names);  // shown once before
  for (auto _ : state) {
    if (firstPaint) {
      state.PauseTiming();
      names = std::make_unique<TileNameCache>();
      state.ResumeTiming();
    }
    painter.save();
    DisplayItem::paintTile(painter, kCell, &picture, name, prices, *names);
    painter.restore();
  }
  state.counters["chars"] = double(name.size());
}

void tilePaint(benchmark::State& state) { paintTiles(state, false); }
void tileFirstPaint(benchmark::State& state) { paintTiles(state, true); }

}  // namespace

BENCHMARK(tilePaint)->Arg(12)->Arg(48)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);
BENCHMARK(tileFirstPaint)->Arg(12)->Arg(48)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  DesignScale::prepareApplication();
  QApplication app(argc, argv);
  DesignScale::setWindowSize(QSizeF(1080, 1920));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
