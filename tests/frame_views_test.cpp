// The frame views the ordering and checkout screens share: the order-total bar, the new-order
// button with its question, the advertisement banners, and the grid view that paints only the
// cells in sight.

#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "components/ad_banner.h"
#include "model/order_entity.h"
#include "question_answer.h"
#include "services/settings_provider.h"
#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "ui/page.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/confirm_dialog.h"
#include "widgets/grid_view.h"
#include "widgets/image_carousel.h"
#include "widgets/new_order_button.h"
#include "widgets/outline_button.h"
#include "widgets/top_total_view.h"

namespace {

class CountingCells : public GridCells {
 public:
  explicit CountingCells(int count) : count_(count) {}
  int count() const override { return count_; }
  void paintCell(QPainter& painter, int, const QRect& cell) const override {
    painter.fillRect(cell, Qt::gray);
  }

 private:
  int count_;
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
    CountingCells cells(4000);
    GridView grid;
    grid.setColumns(3);
    grid.setGaps(10, 0);
    grid.setCellHeight(100);
    grid.setCells(&cells);
    grid.resize(330, 450);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.viewport()->repaint();
    QVERIFY(grid.lastPaintedCount() > 0);
    QVERIFY(grid.lastPaintedCount() <= 3 * 6);
    grid.verticalScrollBar()->setValue(100 * 1000);
    grid.viewport()->repaint();
    const auto [first, last] = grid.visibleRange();
    QCOMPARE(first, 3000);
    QVERIFY(last - first <= 18);
    QCOMPARE(grid.cellAt(grid.cellRect(3001).center()), 3001);
    QSignalSpy taps(&grid, &GridView::cellTapped);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(3004).center());
    QCOMPARE(taps.size(), 1);
    QCOMPARE(taps[0][0].toInt(), 3004);
    // A double click, as the window system delivers it (press, release, double click, release),
    // taps once: its first press and release.
    QTest::mouseDClick(grid.windowHandle(), Qt::LeftButton, {},
                       grid.viewport()->mapTo(&grid, grid.cellRect(3005).center()));
    QCOMPARE(taps.size(), 2);
    QCOMPARE(taps[1][0].toInt(), 3005);
  }

 private:
  ShellFixture fx_{141};
};

QTEST_MAIN(FrameViewsTest)
#include "frame_views_test.moc"
