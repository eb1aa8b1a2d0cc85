// The small shared controls: the plain coloured button, the settings rule and the maker's line.

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "widgets/button.h"
#include "widgets/line.h"
#include "widgets/powered_by_velmix.h"

namespace {
QColor pixel(QWidget& widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }
}  // namespace

class SmallControlsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { DesignScale::setWindowSize(QSizeF(540, 960)); }

  void buttonFillsAndTaps_data() {
    QTest::addColumn<bool>("withColor");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("withTap");
    QTest::newRow("theme colour, rounded, tap") << false << 20.0 << true;
    QTest::newRow("own colour, square, no tap") << true << 0.0 << false;
  }
  void buttonFillsAndTaps() {
    QFETCH(bool, withColor);
    QFETCH(double, radius);
    QFETCH(bool, withTap);
    int taps = 0;
    Button::Options options;
    options.width = 200;
    options.height = 60;
    options.label = "Log In";
    options.labelSize = 20;
    options.cornerRadius = radius;
    if (withColor) options.color = QColor(200, 30, 30);
    if (withTap) options.onTap = [&taps] { ++taps; };
    Button button(options);
    QCOMPARE(button.size(), QSize(200, 60));
    const QColor fill = withColor ? QColor(200, 30, 30) : AppTheme::primary;
    QCOMPARE(button.fillColor(), fill);
    QCOMPARE(pixel(button, QPoint(10, 30)), fill);
    // The corner pixel is filled only when the corners are square.
    QCOMPARE(pixel(button, QPoint(0, 0)) == fill, radius == 0);

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(100, 30));
    QCOMPARE(taps, withTap ? 1 : 0);
    // A press that leaves the box before its release is no tap.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(100, 30));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(300, 30));
    QCOMPARE(taps, withTap ? 1 : 0);
  }

  void lineIsLimitedByItsParent() {
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* line = new Line;
    layout->addWidget(line);
    parent.resize(300, 50);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(line->sizeHint(), QSize(DesignScale::px(Line::kWidthUnits), 1));
    QCOMPARE(line->width(), 300);
    QCOMPARE(line->height(), 1);
  }

  void poweredByLine() {
    PoweredByVELMIX footer;
    QCOMPARE(footer.sizeHint().height(), DesignScale::px(50));
    QCOMPARE(PoweredByVELMIX::text(), QString("Powered By VELMIX"));
    footer.resize(540, footer.sizeHint().height());
    const QImage image = footer.grab().toImage();
    bool primary = false;  // glyph and text are drawn in the theme's primary colour
    for (int x = 0; x < image.width() && !primary; ++x)
      for (int y = 0; y < image.height() && !primary; ++y)
        primary = image.pixelColor(x, y) == AppTheme::primary;
    QVERIFY(primary);
  }

  // The mark scales with the row, so no window cuts it: 1920 x 1080 letterboxed is the shortest.
  void poweredByMarkFitsTheRow_data() {
    QTest::addColumn<QSizeF>("window");
    QTest::newRow("1920 x 1080") << QSizeF(1920, 1080);
    QTest::newRow("540 x 960") << QSizeF(540, 960);
    QTest::newRow("1080 x 1920") << QSizeF(1080, 1920);
  }
  void poweredByMarkFitsTheRow() {
    QFETCH(QSizeF, window);
    DesignScale::setWindowSize(window);
    PoweredByVELMIX footer;
    footer.resize(DesignScale::px(1080), footer.sizeHint().height());
    const QRect mark = footer.iconRect();
    QVERIFY(footer.rect().contains(mark));
    QCOMPARE(mark.height(), DesignScale::px(PoweredByVELMIX::kIconUnits));
    // The mark's ink lies inside the row: its top and bottom pixel rows are not all blank cuts.
    const QImage image = footer.grab().toImage();
    int inkedRows = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = mark.left(); x <= mark.right(); ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white) && image.pixelColor(x, y).alpha() > 0) {
          ++inkedRows;
          break;
        }
    QVERIFY(inkedRows > mark.height() / 2);
    DesignScale::setWindowSize(QSizeF(540, 960));
  }
};

QTEST_MAIN(SmallControlsTest)
#include "small_controls_test.moc"
