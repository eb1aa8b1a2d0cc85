// Every kind of item of the sample store (the demo's store) ordered through the screens, from a
// tap on its menu tile through the option wizard and the combo item screen up to the order
// review, on the offscreen platform against the fake local server, on the test clock.

#include <QTest>

#include "menu_opening.h"
#include "model/order_entity.h"
#include "model/order_line_options.h"
#include "pages/menu_page.h"
#include "pages/view_order_page.h"
#include "shell_fixture.h"
#include "ui/route_names.h"
#include "ui/toast_service.h"
#include "widgets/footer_view.h"
#include "widgets/item_grid_view.h"
#include "widgets/label_button.h"
#include "widgets/outline_button.h"
#include "widgets/page_slider.h"
#include "widgets/tile_grid_view.h"

class OrderingRoadsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QCOMPARE(fx_.prepareSetUpKiosk(), QString()); }
  void cleanup() {
    fx_.root().toasts().dismiss();
    fx_.resetStore();
    fx_.dropShell();
  }

  // Steps: "tile:<item id>" taps the item's menu tile (in whichever category holds it);
  // "@<page>" waits for that screen on top; "plus:<name>" taps the plus under a tile; "toast"
  // expects a toast that holds the screen; any other step taps the control of that name.
  void orderEachKindUpToTheReview_data() {
    QTest::addColumn<qint64>("item");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("modifiers");  // modifier entries on the line
    QTest::addColumn<int>("comboLines");
    QTest::newRow("without options") << qint64(103) << QStringList{"tile:103"} << 0 << 0;
    QTest::newRow("variant with a price list")
        << qint64(121)
        << QStringList{"tile:121", "@OptionPage", "variantTile_12", "nextButton", "@MenuPage"} << 0
        << 0;
    QTest::newRow("option group at its maximum, then requests")
        << qint64(101)
        << QStringList{"tile:101",
                       "@OptionPage",
                       "variantTile_12",
                       "plus:modifierTile_2011",
                       "plus:modifierTile_2011",
                       "plus:modifierTile_2011",
                       "nextButton",
                       "modifierTile_2021",
                       "nextButton",
                       "@MenuPage"}
        << 2 << 0;
    QTest::newRow("group at its minimum")
        << qint64(111) << QStringList{"tile:111", "@OptionPage",       "nextButton", "nextButton",
                                      "toast",    "modifierTile_2031", "nextButton", "@MenuPage"}
        << 1 << 0;
    QTest::newRow("requests only")
        << qint64(141)
        << QStringList{"tile:141", "@OptionPage", "modifierTile_2022", "nextButton", "@MenuPage"}
        << 1 << 0;
    QTest::newRow("combo with sections and sizes") << qint64(131)
                                                   << QStringList{"tile:131",
                                                                  "@OptionPage",
                                                                  "nextButton",
                                                                  "toast",
                                                                  "comboTile_sec-main_102",
                                                                  "@ComboItemOptionPage",
                                                                  "confirmButton",
                                                                  "@OptionPage",
                                                                  "comboTile_sec-side_111",
                                                                  "@ComboItemOptionPage",
                                                                  "sizeTile_12",
                                                                  "confirmButton",
                                                                  "toast",
                                                                  "modifierTile_2032",
                                                                  "confirmButton",
                                                                  "@OptionPage",
                                                                  "nextButton",
                                                                  "@MenuPage"}
                                                   << 0 << 2;
  }
  void orderEachKindUpToTheReview() {
    QFETCH(qint64, item);
    QFETCH(QStringList, steps);
    QFETCH(int, modifiers);
    QFETCH(int, comboLines);
    openMenu(fx_);
    for (const QString& step : steps) {
      if (step.startsWith("tile:")) {
        QVERIFY2(tapTile(step.mid(5).toLongLong()), qPrintable(step));
      } else if (step.startsWith('@')) {
        QVERIFY2(fx_.settleOn(step.mid(1)), qPrintable(step));
        // Closed screens go, so names find the controls in sight.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      } else if (step == "toast") {
        QVERIFY2(fx_.root().toasts().isToastShowing(), "no toast");
        fx_.root().toasts().dismiss();
      } else {
        const bool plus = step.startsWith("plus:");
        QWidget* control = fx_.find(plus ? step.mid(5) + "_stepper" : step);
        if (control && plus) control = control->findChild<QWidget*>("plusButton");
        QVERIFY2(control && control->isVisible(), qPrintable(step));
        fx_.tap(control);
        fx_.clock().advance(PageSlider::kSlideMs);  // a step of the wizard slides in
      }
    }
    QCOMPARE(fx_.navigator()->currentPage()->objectName(), QString("MenuPage"));
    const auto& order = fx_.root().cart().order();
    QVERIFY(order);
    QCOMPARE(int(fx_.root().cart().cartLines().size()), 1);
    const auto line = fx_.root().cart().cartLines().front();
    QCOMPARE(line->menuItemID, std::optional<std::int64_t>(item));
    QCOMPARE(int(line->modifierList ? line->modifierList->size() : 0), modifiers);
    QCOMPARE(int(line->comboDetailsList ? line->comboDetailsList->size() : 0), comboLines);
    if (item == 101) {  // the toppings group filled to its maximum of 3
      QCOMPARE(int(orders::getModifierDetailsInGroup(*line, 201)), 3);
    }

    // The review shows the line and the order's amounts, taxes included.
    fx_.tap(menuPage()->footer()->viewOrderButton());
    QVERIFY(fx_.settleOn("ViewOrderPage"));
    auto* review = qobject_cast<ViewOrderPage*>(fx_.navigator()->currentPage());
    QVERIFY(review);
    if (order->totalTaxAmt.value_or(0) > 0) QVERIFY(!review->taxText().isEmpty());
    QCOMPARE(review->subtotalText(), money(order->subtotalAmt.value_or(0)));
    QCOMPARE(review->totalText(), money(order->totalAmt.value_or(0)));
    QVERIFY(review->checkOut()->isEnabled());
  }

 private:
  static QString money(double amount) { return QStringLiteral("$%1").arg(amount, 0, 'f', 2); }
  MenuPage* menuPage() const {
    return qobject_cast<MenuPage*>(fx_.navigator()->pageAt(fx_.navigator()->depth() - 1));
  }
  // Shows the category that holds the item and taps its tile's card.
  bool tapTile(std::int64_t id) {
    MenuPage* menu = menuPage();
    ItemGridView* grid = menu->itemGrid();
    for (int category = 0; category < 20; ++category) {
      menu->_categoryOnChanged(category);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      for (int i = 0; i < grid->tileCount(); ++i) {
        if (grid->tile(i).item->id != id) continue;
        fx_.tap(grid->grid()->viewport(), DisplayItem::cardRect(grid->tileRect(i)).center());
        return true;
      }
    }
    return false;
  }

  ShellFixture fx_{190};
};

QTEST_MAIN(OrderingRoadsTest)
#include "ordering_roads_test.moc"
