#include <QApplication>
#include <QNetworkAccessManager>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

#include "services/image_cache.h"
#include "test_clock.h"
#include "ui/app_fonts.h"
#include "ui/icons.h"
#include "ui/plain_label.h"
#include "widgets/count_badge.h"
#include "widgets/image_carousel.h"

namespace {
// Opaque pixels in a pixmap.
int inked(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ++count;
  return count;
}

// A touch screen for simulated fingers.
QPointingDevice* finger() {
  static QPointingDevice* device = QTest::createTouchDevice();
  return device;
}
}  // namespace

class ScreenControlsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    clock_ = std::make_unique<TestClock>();
    images_ = std::make_unique<ImageCache>(network_, *clock_, cacheDir_.path());
  }
  void cleanup() {
    images_.reset();
    clock_.reset();
  }

  void carouselPlaysLoopsAndTaps() {
    ImageCarousel carousel(*images_, *clock_);
    carousel.resize(540, 300);
    carousel.setInterval(3000);
    // Addresses that are never fetched: the slides show their placeholders.
    carousel.setUrls({"asset:one", "asset:two"});
    carousel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&carousel));
    QVERIFY(carousel.isPlaying());
    clock_->advance(2999);
    QCOMPARE(carousel.currentIndex(), 0);
    clock_->advance(1);
    QCOMPARE(carousel.currentIndex(), 1);
    clock_->advance(ImageCarousel::kDefaultTransitionMs / 2);
    QVERIFY(carousel.slide(0)->isVisible() && carousel.slide(1)->isVisible());
    clock_->advance(ImageCarousel::kDefaultTransitionMs / 2);
    QVERIFY(!carousel.slide(0)->isVisible());
    QCOMPARE(carousel.slide(1)->geometry(), carousel.rect());
    clock_->advance(3000 - ImageCarousel::kDefaultTransitionMs);
    QCOMPARE(carousel.currentIndex(), 0);  // loops

    QSignalSpy taps(&carousel, &ImageCarousel::tapped);
    QTest::mouseClick(carousel.windowHandle(), Qt::LeftButton, {}, QPoint(270, 150));
    QCOMPARE(taps.size(), 1);

    // One image stands still.
    carousel.setUrls({"asset:only"});
    QVERIFY(!carousel.isPlaying());
    clock_->advance(20000);
    QCOMPARE(carousel.currentIndex(), 0);
  }

  // A finger holds the automatic turn while it rests and while it swipes; the slides follow it,
  // and on release a long enough swipe turns on, a short one slides back; the period then starts
  // again.
  void carouselFollowsTheFingerAndHoldsUnderIt_data() {
    QTest::addColumn<int>("fromX");
    QTest::addColumn<int>("toX");
    QTest::addColumn<int>("shown");  // after the release
    QTest::addColumn<bool>("tap");
    QTest::newRow("swipe to the left: the next") << 400 << 100 << 1 << false;
    QTest::newRow("swipe to the right: the last") << 100 << 400 << 2 << false;
    QTest::newRow("short swipe: back") << 300 << 260 << 0 << false;
    QTest::newRow("resting finger: a tap") << 300 << 300 << 0 << true;
    QTest::newRow("slipping finger: a tap") << 300 << 310 << 0 << true;
  }
  void carouselFollowsTheFingerAndHoldsUnderIt() {
    QFETCH(int, fromX);
    QFETCH(int, toX);
    QFETCH(int, shown);
    QFETCH(bool, tap);
    ImageCarousel carousel(*images_, *clock_);
    carousel.resize(540, 300);
    carousel.setInterval(3000);
    carousel.setTransitionDuration(300);
    carousel.setUrls({"asset:one", "asset:two", "asset:three"});
    carousel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&carousel));
    QWindow* window = carousel.windowHandle();
    QSignalSpy taps(&carousel, &ImageCarousel::tapped);
    clock_->advance(2000);
    QTest::touchEvent(window, finger()).press(0, QPoint(fromX, 150), window);
    QVERIFY(!carousel.isPlaying());
    clock_->advance(5000);  // resting: no turn
    QCOMPARE(carousel.currentIndex(), 0);
    const int w = carousel.width();
    for (const int x : {(fromX + toX) / 2, toX}) {
      QTest::touchEvent(window, finger()).move(0, QPoint(x, 150), window);
      clock_->advance(4000);
      QCOMPARE(carousel.currentIndex(), 0);
      const int dx = tap ? 0 : x - fromX;  // a slip within a tap moves nothing
      QCOMPARE(carousel.slide(0)->geometry(), carousel.rect().translated(dx, 0));
      if (dx != 0) {
        NetworkImage* beside = carousel.slide(dx < 0 ? 1 : 2);
        QVERIFY(beside->isVisible());
        QCOMPARE(beside->x(), dx < 0 ? dx + w : dx - w);
      }
    }
    QTest::touchEvent(window, finger()).release(0, QPoint(toX, 150), window);
    QCOMPARE(taps.size(), tap ? 1 : 0);
    QCOMPARE(carousel.currentIndex(), shown);
    clock_->advance(300);
    QCOMPARE(carousel.slide(shown)->geometry(), carousel.rect());
    for (int i = 0; i < carousel.count(); ++i) QCOMPARE(carousel.slide(i)->isVisible(), i == shown);
    // The period starts again at the release.
    clock_->advance(2700 - 1);
    QCOMPARE(carousel.currentIndex(), shown);
    clock_->advance(1);
    QCOMPARE(carousel.currentIndex(), (shown + 1) % 3);
  }

  void countBadgeSitsOnTheCorner() {
    QWidget tile;
    tile.resize(200, 150);
    auto* badge = new CountBadge(&tile);
    tile.show();
    QVERIFY(!badge->isVisible());
    badge->setText("x2");
    QVERIFY(badge->isVisible());
    QCOMPARE(badge->geometry().right(), tile.width() - 1);
    QCOMPARE(badge->y(), 0);
    tile.resize(300, 150);
    QCOMPARE(badge->geometry().right(), tile.width() - 1);
    badge->setCount(0);
    QVERIFY(!badge->isVisible());
  }

  void iconsDrawKnownCodePointsOnly_data() {
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("known");
    const uint known[] = {KelIcon::food,  KelIcon::removeLine, KelIcon::stay,
                          KelIcon::plus,  KelIcon::toGo,       KelIcon::minus,
                          KelIcon::enter, KelIcon::poweredBy,  KelIcon::notes,
                          KelIcon::cash,  KelIcon::creditCard};
    for (uint code : known) QTest::newRow(qPrintable(QString::number(code, 16))) << code << true;
    QTest::newRow("unknown") << 0xF000u << false;
    QTest::newRow("zero") << 0u << false;
  }
  void iconsDrawKnownCodePointsOnly() {
    QFETCH(uint, code);
    QFETCH(bool, known);
    QCOMPARE(Icons::has(code), known);
    const QPixmap pixmap = Icons::pixmap(code, 48, Qt::black);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(48, 48));
    if (known)
      QVERIFY(inked(pixmap) > 48 * 48 / 20);
    else
      QCOMPARE(inked(pixmap), 0);
    QCOMPARE(inked(Icons::icon(code, Qt::black).pixmap(32)) > 0, known);
  }

  void standardIconsAndHexCodes() {
    for (StandardIcon which :
         {StandardIcon::Settings, StandardIcon::Backspace, StandardIcon::Close, StandardIcon::Email,
          StandardIcon::Key, StandardIcon::Block, StandardIcon::ExpandMore})
      QVERIFY(inked(Icons::pixmap(which, 40, Qt::black)) > 40);
    QCOMPARE(Icons::fromHex("e8b6"), KelIcon::food);
    QCOMPARE(Icons::fromHex("F355"), KelIcon::poweredBy);
    QCOMPARE(Icons::fromHex(""), 0u);
    QCOMPARE(Icons::fromHex("zz"), 0u);
    QCOMPARE(Icons::fromHex("FFFFFFFFF"), 0u);
  }

  void plainLabelShowsMarkupAsTyped() {
    LabelStyle style;
    style.fontSize = 40;
    std::unique_ptr<QLabel> label(plainLabel("<img src=x onerror=1>Café", style));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QString("<img src=x onerror=1>Café"));
    QVERIFY(!label->openExternalLinks());
  }

  void applicationFontIsRobotoWithCjk() {
    QVERIFY(AppFonts::install());
    const QStringList families = QApplication::font().families();
    QCOMPARE(families.value(0), QString("Roboto"));
    QVERIFY(families.contains("Noto Sans CJK SC"));
  }

 private:
  QNetworkAccessManager network_;
  QTemporaryDir cacheDir_;
  std::unique_ptr<TestClock> clock_;
  std::unique_ptr<ImageCache> images_;
};

QTEST_MAIN(ScreenControlsTest)
#include "screen_controls_test.moc"
