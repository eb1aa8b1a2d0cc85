// The frame views the ordering and checkout screens share: the order-total bar, the new-order
// button with its question, the advertisement banners, and the tile grid (a list view in icon
// mode) that asks for and paints only the tiles in sight; on it, on a list and on a button every
// press and release is a tap, also within the double-click interval.

#include <QAbstractListModel>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <optional>

#include "components/ad_banner.h"
#include "model/order_entity.h"
#include "question_answer.h"
#include "quick_taps.h"
#include "services/settings_provider.h"
#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "ui/page.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/confirm_dialog.h"
#include "widgets/image_carousel.h"
#include "widgets/list_view.h"
#include "widgets/new_order_button.h"
#include "widgets/outline_button.h"
#include "widgets/tap_area.h"
#include "widgets/tile_grid_view.h"
#include "widgets/top_total_view.h"

namespace {

// A number of rows whose data is counted as it is asked for.
class CountingRows : public QAbstractListModel {
 public:
  explicit CountingRows(int count) : count_(count) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : count_;
  }
  QVariant data(const QModelIndex& index, int) const override {
    asked.insert(index.row());
    return index.row();
  }
  mutable QSet<int> asked;

 private:
  int count_;
};

class GreyTiles : public TileDelegate {
 protected:
  void paintTile(QPainter& painter, const QRect& tile, const QModelIndex& index) const override {
    (void)index.data();
    painter.fillRect(tile, Qt::gray);
  }
};

}  // namespace

class FrameViewsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QCOMPARE(fx_.prepareSetUpKiosk(), QString()); }
  void cleanup() { fx_.dropShell(); }

  void totalBarText_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("money");
    QTest::newRow("12.5") << 12.5 << "$12.50";
    QTest::newRow("0") << 0.0 << "$0.00";
    QTest::newRow("rounded") << 3.005 << "$3.00";
  }
  void totalBarText() {
    QFETCH(double, amount);
    QFETCH(QString, money);
    TopTotalView bar(fx_.root().translations(), amount);
    QCOMPARE(bar.text(), fx_.root().translations().translate("total") + money);
    bar.setAmount(amount + 1);
    QVERIFY(bar.text() != fx_.root().translations().translate("total") + money);
  }

  void newOrderQuestion_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("no") << "noButton";
    QTest::newRow("beside the box") << QString();
    QTest::newRow("yes") << "yesButton";
  }
  void newOrderQuestion() {
    QFETCH(QString, answer);
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    CartProvider& cart = fx_.root().cart();
    cart.initOrder(5);
    TipSelection tip;
    tip.index = 2;
    tip.amount = 1.5;
    cart.setSelectedTip(tip);
    fx_.root().translations().setLocale(u"zh_CH");
    auto* page = new Page(fx_.root().translations(), QStringLiteral("CheckoutLikePage"));
    auto* button = new NewOrderButton(fx_.root().cart(), fx_.root().translations(), page);
    (new ScaledColumn(page))->addWidget(button);
    fx_.navigator()->pushPage(page);
    QVERIFY(fx_.settleOn("CheckoutLikePage"));
    const std::size_t logsBefore = fx_.server().logLines().size();
    fx_.tap(button->button());
    QVERIFY(answerQuestion(fx_, answer));
    if (answer == "yesButton") {
      QVERIFY(fx_.settleOn("StartPage"));
      QVERIFY(!cart.order());
      QCOMPARE(cart.selectedTip().index, -1);
      QVERIFY(!cart.selectedTip().amount);
      QCOMPARE(fx_.root().translations().currentLocale(), QString("en_US"));
      QVERIFY(spinUntil([&] {
        for (const auto& line : fx_.server().logLines())
          if (line.message == Json("start new order click")) return true;
        return false;
      }));
    } else {
      QVERIFY(cart.order());
      QCOMPARE(cart.selectedTip().index, 2);
      QCOMPARE(fx_.navigator()->currentPage(), page);
      QCOMPARE(fx_.server().logLines().size(), logsBefore);
      QCOMPARE(fx_.root().translations().currentLocale(), QString("zh_CH"));
      fx_.root().translations().setLocale(u"en_US");
    }
  }

  void banners_data() {
    QTest::addColumn<int>("images");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
  }
  void banners() {
    QFETCH(int, images);
    fx_.makeShell();
    std::vector<std::string> urls;
    for (int i = 0; i < images; ++i)
      urls.push_back(QStringLiteral("http://%1:5000/images/ads/banner-%2.png")
                         .arg(fx_.hostText())
                         .arg(i + 1)
                         .toStdString());
    fx_.root().settings().setBottomAdImageUrls(urls);
    BottomAd banner(fx_.root().services());
    banner.resize(540, 150);
    banner.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(banner.sizeHint().height() > 0 || images == 0, true);
    QCOMPARE(banner.carousel()->count(), images);
    QCOMPARE(banner.carousel()->isPlaying(), images >= 2);
    if (images == 3) {
      QCOMPARE(banner.carousel()->currentIndex(), 0);
      for (int expected : {1, 2, 0}) {
        fx_.clock().advance(AdBanner::kIntervalMs + AdBanner::kTransitionMs);
        QCOMPARE(banner.carousel()->currentIndex(), expected);
      }
    }
    if (images == 1) {
      fx_.clock().advance(10000);
      QCOMPARE(banner.carousel()->currentIndex(), 0);
    }
  }

  void gridPaintsOnlyTheCellsInSight() {
    CountingRows rows(4000);
    TileGridView grid;
    grid.setColumns(3, 10);
    grid.setTileAspect(1.0);  // 103 x 103 tiles in 330 pixels
    grid.setTileDelegate(new GreyTiles);
    grid.setModel(&rows);
    grid.resize(330, 450);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.viewport()->repaint();
    QVERIFY(grid.lastPaintedCount() > 0);
    QVERIFY(grid.lastPaintedCount() <= 3 * 6);
    QVERIFY(rows.asked.size() <= 3 * 6);  // the model is asked only for the tiles in sight
    QCOMPARE(grid.tileRect(1).left(), grid.tileSize().width() + 10);
    QCOMPARE(grid.tileRect(2).right(), 329 - (330 - 2 * 10) % 3);
    grid.verticalScrollBar()->setValue(grid.tileRect(3000).top() - grid.tileRect(0).top());
    rows.asked.clear();
    grid.viewport()->repaint();
    const auto [first, last] = grid.rowsInSightRange();
    QCOMPARE(first, 3000);
    QVERIFY2(last - first < 18, qPrintable(QString("%1 %2").arg(first).arg(last)));
    QVERIFY(rows.asked.size() <= 3 * 6);
    QVERIFY(*std::min_element(rows.asked.begin(), rows.asked.end()) >= 3000);
    QCOMPARE(grid.tileAt(grid.tileRect(3001).center()), 3001);
    QCOMPARE(grid.tileAt(grid.tileRect(3001).topRight() + QPoint(5, 0)), -1);  // the gap
    QSignalSpy taps(&grid, &TileGridView::tileTapped);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.tileRect(3004).center());
    QCOMPARE(taps.size(), 1);
    QCOMPARE(taps[0][0].toInt(), 3004);
    // A double click, as the window system delivers it (press, release, double click, release),
    // is two taps.
    QTest::mouseDClick(grid.windowHandle(), Qt::LeftButton, {},
                       grid.viewport()->mapTo(&grid, grid.tileRect(3005).center()));
    QCOMPARE(taps.size(), 3);
    QCOMPARE(taps[1][0].toInt(), 3005);
    QCOMPARE(taps[2][0].toInt(), 3005);
  }

  // Every press and release is a tap, however soon the next one follows; Qt delivers a press
  // within the double-click interval of the one before as a double click.
  void quickTapsEachTap_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("taps");
    QTest::addColumn<int>("everyMs");
    QTest::newRow("tile grid, 2 taps 300 ms apart") << "grid" << 2 << 300;
    QTest::newRow("tile grid, 2 taps 250 ms apart") << "grid" << 2 << 250;
    QTest::newRow("tile grid, 3 taps 150 ms apart") << "grid" << 3 << 150;
    QTest::newRow("tile grid, 2 taps 600 ms apart") << "grid" << 2 << 600;
    QTest::newRow("list, 2 taps 250 ms apart") << "list" << 2 << 250;
    QTest::newRow("list, 3 taps 150 ms apart") << "list" << 3 << 150;
    QTest::newRow("button, 3 taps 150 ms apart") << "button" << 3 << 150;
  }
  void quickTapsEachTap() {
    QFETCH(QString, view);
    QFETCH(int, taps);
    QFETCH(int, everyMs);
    CountingRows rows(40);
    TileGridView grid;
    ListView list;
    TapArea button;
    QWidget* window = &button;
    QWidget* target = &button;
    QPoint at(50, 50);
    std::optional<QSignalSpy> spy;
    if (view == "grid") {
      grid.setColumns(3, 10);
      grid.setTileDelegate(new GreyTiles);
      grid.setModel(&rows);
      spy.emplace(&grid, &TileGridView::tileTapped);
      window = &grid;
    } else if (view == "list") {
      list.setRowDelegate(new RowDelegate(60));
      list.setModel(&rows);
      spy.emplace(&list, &ListView::rowTapped);
      window = &list;
    } else {
      spy.emplace(&button, &TapArea::tapped);
    }
    window->resize(330, 450);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (view == "grid") {
      target = grid.viewport();
      at = grid.tileRect(4).center();
    } else if (view == "list") {
      target = list.viewport();
      at = list.rowRect(4).center();
    }
    quickTaps(window->windowHandle(), target->mapTo(window, at), taps, everyMs,
              [this](int ms) { fx_.clock().advance(ms); });
    QCOMPARE(spy->size(), taps);
    for (const QList<QVariant>& tap : *spy)
      if (view != "button") QCOMPARE(tap.at(0).toInt(), 4);
  }

 private:
  ShellFixture fx_{141};
};

QTEST_MAIN(FrameViewsTest)
#include "frame_views_test.moc"
