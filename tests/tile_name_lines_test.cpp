// A menu tile's name in its box: at most two lines, the first broken at its last space that
// fits (inside a word only when no space does), the second ended with "…" where the rest is
// longer; the same lines as measuring every start of the name alone finds, for short and long
// names at many box widths, and kept per name until the font or the width changes.

#include "widgets/tile_name_lines.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QTest>

#include "ui/design_scale.h"
#include "widgets/display_item.h"

namespace {

// The lines of a name by their definition: each start of the name measured alone, from the
// whole name down, until one fits.
QStringList measuredLines(const QString& name, const QFont& font, int width) {
  const QFontMetrics metrics(font);
  QStringList lines;
  QString rest = name;
  while (!rest.isEmpty() && lines.size() < 2) {
    qsizetype fit = rest.size();
    while (fit > 1 && metrics.horizontalAdvance(rest.left(fit)) > width) --fit;
    if (fit < rest.size() && lines.isEmpty()) {
      const qsizetype space = rest.left(fit + 1).lastIndexOf(' ');
      if (space > 0) fit = space;
    }
    if (lines.size() == 1 && fit < rest.size())
      return lines << metrics.elidedText(rest, Qt::ElideRight, width);
    lines << rest.left(fit).trimmed();
    rest = rest.mid(fit).trimmed();
  }
  return lines;
}

const QString kLongName = QStringLiteral(
    "Double beef patty with caramelised onions, sauteed mushrooms, Swiss cheese and truffle "
    "sauce on a toasted brioche bun with a side of hand-cut fries and a pickle, served with "
    "coleslaw and a choice of dip");

}  // namespace

class TileNameLinesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { DesignScale::setWindowSize(QSizeF(1080, 1920)); }

  void lines_data() {
    QTest::addColumn<QString>("name");
    // The box: as wide as this text, plus `extra` pixels.
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("extra");
    // The lines; the second given as the whole rest when it is elided.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("elided");
    QTest::newRow("no name") << ""
                             << "Fish" << 0 << QStringList() << false;
    QTest::newRow("fits whole") << "Fish & chips"
                                << "Fish & chips" << 0 << QStringList{"Fish & chips"} << false;
    QTest::newRow("fits whole, trimmed")
        << " Fish & chips "
        << " Fish & chips " << 0 << QStringList{"Fish & chips"} << false;
    QTest::newRow("a pixel short: broken at the space")
        << "Fish & chips"
        << "Fish & chips" << -1 << QStringList{"Fish &", "chips"} << false;
    QTest::newRow("broken at the last space that fits")
        << "Grilled chicken sandwich"
        << "Grilled chicken sand" << 0 << QStringList{"Grilled chicken", "sandwich"} << false;
    QTest::newRow("a space just after the start that fits")
        << "Grilled chicken sandwich"
        << "Grilled chicken" << 0 << QStringList{"Grilled chicken", "sandwich"} << false;
    QTest::newRow("spaces at the break dropped")
        << "Grilled    chicken"
        << "Grilled  " << 0 << QStringList{"Grilled", "chicken"} << false;
    QTest::newRow("a hyphen is no break")
        << "Chicken-fried steak"
        << "Chicken-fried st" << 0 << QStringList{"Chicken-fried", "steak"} << false;
    QTest::newRow("a word wider than the box cut inside")
        << "Chicken-fried"
        << "Chicken-fr" << 0 << QStringList{"Chicken-fr", "ied"} << false;
    QTest::newRow("a space at the start is no break")
        << " Grilledfish"
        << " Grilled" << 0 << QStringList{"Grilled", "fish"} << false;
    QTest::newRow("a rest as wide as the box shown whole")
        << "Onion rings Onion rings"
        << "Onion rings" << 0 << QStringList{"Onion rings", "Onion rings"} << false;
    QTest::newRow("the second line elided")
        << "Slow-roasted pulled pork shoulder with smoked cheddar"
        << "Slow-roasted pulled" << 0
        << QStringList{"Slow-roasted pulled", "pork shoulder with smoked cheddar"} << true;
    QTest::newRow("one long word: cut, then elided")
        << "Supercalifragilisticexpialidocious"
        << "Supercalif" << 0 << QStringList{"Supercalif", "ragilisticexpialidocious"} << true;
    QTest::newRow("Chinese cut between characters")
        << "经典汉堡经典汉堡"
        << "经典汉堡经" << 0 << QStringList{"经典汉堡经", "典汉堡"} << false;
    QTest::newRow("Chinese second line elided")
        << "慢烤手撕猪肩肉配烟熏切达奶酪腌红洋葱和墨西哥辣椒蛋黄酱特制汉堡"
        << "慢烤手撕猪" << 0
        << QStringList{"慢烤手撕猪", "肩肉配烟熏切达奶酪腌红洋葱和墨西哥辣椒蛋黄酱特制汉堡"}
        << true;
    QTest::newRow("a box narrower than one character: one each, the second elided")
        << "Burger"
        << "" << 1 << QStringList{"B", "urger"} << true;
    QTest::newRow("a single character is never elided") << "W"
                                                        << "" << 1 << QStringList{"W"} << false;
    QTest::newRow("a long name: the rest elided whole")
        << kLongName << "Double beef patty" << 0
        << QStringList{"Double beef patty", kLongName.mid(18)} << true;
    QTest::newRow("a long name of narrow letters")
        << QString(300, 'i') << QString(40, 'i') << 0
        << QStringList{QString(40, 'i'), QString(260, 'i')} << true;
  }
  void lines() {
    QFETCH(QString, name);
    QFETCH(QString, box);
    QFETCH(int, extra);
    QFETCH(QStringList, lines);
    QFETCH(bool, elided);
    const QFont font = DisplayItem::nameFont();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(box) + extra;
    if (elided) {
      const QString shown = metrics.elidedText(lines.last(), Qt::ElideRight, width);
      // Nothing at all where not even the ellipsis fits.
      QVERIFY(shown.isEmpty() || shown.endsWith(QChar(0x2026)));
      QVERIFY(shown.size() < lines.last().size());
      lines.last() = shown;
    }
    QCOMPARE(tileNameLines(name, font, width), lines);
  }

  // Short and long names at box widths from 40 to 400 pixels, in two sizes of the tiles' font.
  void sameAsMeasuringEveryStart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fontPx");
    const QStringList names{
        "Cola",
        "Grilled chicken sandwich",
        "Slow-roasted pulled pork shoulder with smoked cheddar, pickled red onions and chipotle",
        "A  double   spaced    name     with      many       spaces",
        "Bubble tea 珍珠奶茶 with tapioca pearls and brown sugar syrup",
        "ÉCLAIR AU CHOCOLAT ET À LA CRÈME PÂTISSIÈRE VANILLE DE MADAGASCAR",
        "香脆炸花椰菜配甜辣酱芝麻和葱花的素食小吃拼盘适合分享的招牌菜",
        "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
        kLongName};
    for (const int px : {14, 28})
      for (const QString& name : names)
        QTest::addRow("%d px: %s", px, qPrintable(name.left(24))) << name << px;
  }
  void sameAsMeasuringEveryStart() {
    QFETCH(QString, name);
    QFETCH(int, fontPx);
    QFont font = DisplayItem::nameFont();
    font.setPixelSize(fontPx);
    for (int width = 40; width <= 400; width += 9)
      QCOMPARE(tileNameLines(name, font, width), measuredLines(name, font, width));
  }

  // A name is broken once for a font and width; a new width or font breaks it anew.
  void keptUntilTheBoxChanges() {
    TileNameCache names;
    const QFont font = DisplayItem::nameFont();
    const QString name = QStringLiteral("Grilled chicken sandwich");
    const int wide = QFontMetrics(font).horizontalAdvance(name);
    QCOMPARE(names.lines(name, font, wide), QStringList{name});
    QCOMPARE(names.lines(name, font, wide), QStringList{name});
    QCOMPARE(names.lines(name, font, wide / 2), tileNameLines(name, font, wide / 2));
    QCOMPARE(names.lines(name, font, wide / 2).size(), 2);
    QFont larger = font;
    larger.setPixelSize(font.pixelSize() * 2);
    QCOMPARE(names.lines(name, larger, wide / 2), tileNameLines(name, larger, wide / 2));
    QCOMPARE(names.lines(name, font, wide), QStringList{name});
  }
};

QTEST_MAIN(TileNameLinesTest)
#include "tile_name_lines_test.moc"
