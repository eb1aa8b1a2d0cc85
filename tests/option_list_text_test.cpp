// The short option texts of the summary pane and the order review: the list's short form, entry
// quantities, the line's modifiers by group, and the headers of modifier groups and combo
// sections.

#include "components/option_list_text.h"

#include <QTest>

#include "clocked_root.h"
#include "components/combo_section_view.h"
#include "model/left_menu_entity.h"
#include "model/order_entity.h"
#include "order_test_store.h"
#include "route/kiosk_root.h"
#include "services/translation_service.h"
#include "test_clock.h"

namespace {

QStringList entries(int count, int length) {
  QStringList list;
  for (int i = 0; i < count; ++i) list << QString(QChar('a' + i)).repeated(length);
  return list;
}

std::shared_ptr<OrderDetailsListModifierList> entryOf(
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item, std::int64_t qty) {
  auto entry = std::make_shared<OrderDetailsListModifierList>();
  entry->modifierItemID = item->id;
  entry->modifierGroupID = item->modifierGroupID;
  entry->qty = qty;
  entry->modifierItem = item;
  return entry;
}

Json names(const std::string& english) {
  return Json::array({{{"languageID", 1}, {"localName", english}},
                      {{"languageID", 2}, {"localName", "zh-" + english}}});
}

}  // namespace

class OptionListTextTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    root_.translations().loadTables();
    root_.translations().setLocale(u"en_US");
  }

  void shortList_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("keepParentheses");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QStringList{} << true << "()";
    QTest::newRow("one") << QStringList{"Cheese"} << true << "(Cheese)";
    QTest::newRow("five long ones stay whole")
        << entries(5, 30) << true << "(" + entries(5, 30).join(", ") + ")";
    QTest::newRow("six short ones stay whole")
        << entries(6, 3) << true << "(aaa, bbb, ccc, ddd, eee, fff)";
    // 10 entries of 10 characters: 4 leading, "..." and 2 trailing make 77 characters; a fifth
    // leading entry would make 89.
    QTest::newRow("long list keeps the leading ones that fit and two")
        << entries(10, 10) << true
        << "(aaaaaaaaaa, bbbbbbbbbb, cccccccccc, dddddddddd, ..., iiiiiiiiii, jjjjjjjjjj)";
    // Entries of 5: 8 leading make 75 characters, 9 would make 82.
    QTest::newRow("short entries keep as many leading ones as fit")
        << entries(14, 5) << true
        << "(aaaaa, bbbbb, ccccc, ddddd, eeeee, fffff, ggggg, hhhhh, ..., mmmmm, nnnnn)";
    QTest::newRow("three leading even past the limit")
        << entries(7, 30) << true
        << "(" + entries(3, 30).join(", ") + ", ..., " + entries(7, 30).mid(5).join(", ") + ")";
    QTest::newRow("parentheses removed, names included")
        << QStringList{"Sauce (hot)", "Ice"} << false << "Sauce hot, Ice";
    QTest::newRow("parentheses kept")
        << QStringList{"Sauce (hot)", "Ice"} << true << "(Sauce (hot), Ice)";
  }
  void shortList() {
    QFETCH(QStringList, entries);
    QFETCH(bool, keepParentheses);
    QFETCH(QString, expected);
    QCOMPARE(OptionText::shortList(entries, {.keepParentheses = keepParentheses}), expected);
  }

  void withQuantity_data() {
    QTest::addColumn<qint64>("qty");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << qint64(1) << "* "
                         << "Bacon";
    QTest::newRow("zero") << qint64(0) << "* "
                          << "Bacon";
    QTest::newRow("three") << qint64(3) << "* "
                           << "Bacon* 3";
    QTest::newRow("combo form") << qint64(2) << " *"
                                << "Bacon *2";
  }
  void withQuantity() {
    QFETCH(qint64, qty);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(OptionText::withQuantity("Bacon", qty, separator), expected);
  }

  void lineModifiersByGroup() {
    // Two groups: "Sauces" (orderIndex 2) and "Toppings" (orderIndex 1); entries added sauces
    // first. The pane writes toppings first, each group on its own line; the review one list.
    auto toppings = modificationGroupOf(1, 0, {{11, 1.0, 1}, {12, 0.5, 2}}, 1);
    auto sauces = modificationGroupOf(2, 0, {{21, 0.0, 1}}, 2);
    toppings->nameList =
        recordOf<LeftmanuDataModificationGroups>({{"nameList", names("Toppings")}})->nameList;
    sauces->nameList =
        recordOf<LeftmanuDataModificationGroups>({{"nameList", names("Sauces")}})->nameList;
    const auto name = [](const auto& group, int index, const std::string& text) {
      auto& item = (*group->modifierItems)[index];
      item->nameList =
          recordOf<LeftmanuDataModificationGroupsModifierItems>({{"nameList", names(text)}})
              ->nameList;
    };
    name(toppings, 0, "Cheese");
    name(toppings, 1, "Bacon (crispy)");
    name(sauces, 0, "Ketchup");
    OrderDetailsList line;
    line.modifierList = std::vector{entryOf((*sauces->modifierItems)[0], 1),
                                    entryOf((*toppings->modifierItems)[0], 3),
                                    entryOf((*toppings->modifierItems)[1], 1)};
    QCOMPARE(OptionText::lineModifiers(root_.translations(), line),
             QString("Ketchup, Cheese* 3, Bacon crispy"));
    QCOMPARE(OptionText::modifierGroupLines(root_.translations(), line),
             (QStringList{"Toppings: Cheese* 3, Bacon crispy", "Sauces: Ketchup"}));
    // The pane sorted the line's entries by group.
    QCOMPARE((*line.modifierList)[0]->modifierItemID, std::optional<std::int64_t>(11));
    root_.translations().setLocale(u"zh_CH");
    QCOMPARE(OptionText::lineModifiers(root_.translations(), line),
             QString("zh-Cheese* 3, zh-Bacon crispy, zh-Ketchup"));
    root_.translations().setLocale(u"en_US");
    OrderDetailsList empty;
    QCOMPARE(OptionText::lineModifiers(root_.translations(), empty), QString());
    QVERIFY(OptionText::modifierGroupLines(root_.translations(), empty).isEmpty());
  }

  void comboModifiersKeepParentheses() {
    auto group = modificationGroupOf(3, 0, {{31, 0.5, 1}, {32, 0.0, 2}});
    (*group->modifierItems)[0]->nameList =
        recordOf<LeftmanuDataModificationGroupsModifierItems>({{"nameList", names("Sauce (hot)")}})
            ->nameList;
    (*group->modifierItems)[1]->nameList =
        recordOf<LeftmanuDataModificationGroupsModifierItems>({{"nameList", names("Ice")}})
            ->nameList;
    OrderDetailsListComboDetailList combo;
    auto hot = std::make_shared<ComboDetailListModifierList>();
    hot->modifierItem = (*group->modifierItems)[0];
    hot->qty = 2;
    hot->totalAmt = 1.0;
    auto ice = std::make_shared<ComboDetailListModifierList>();
    ice->modifierItem = (*group->modifierItems)[1];
    ice->qty = 1;
    ice->totalAmt = 0.0;
    combo.modifierList = std::vector{hot, ice};
    QCOMPARE(OptionText::comboModifiers(root_.translations(), combo),
             QString("(Sauce (hot)* 2 $1.00, Ice)"));
    combo.modifierList->clear();
    QCOMPARE(OptionText::comboModifiers(root_.translations(), combo), QString());
  }

  void modifierHeader_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("requirement");
    QTest::newRow("options 1 to 3") << "1" << 1 << 3 << "Select 1-3 Toppings"
                                    << "option.required";
    QTest::newRow("options up to 2") << "1" << 0 << 2 << "Select 2 Toppings"
                                     << "option.optional";
    QTest::newRow("options from 2") << "1" << 2 << 0 << "Select 2-Toppings"
                                    << "option.required";
    QTest::newRow("requests") << "0" << 1 << 3 << "Select Toppings"
                              << "option.required";
  }
  void modifierHeader() {
    QFETCH(QString, type);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, expected);
    QFETCH(QString, requirement);
    auto group = recordOf<LeftmanuDataModificationGroups>({{"type", type.toStdString()},
                                                           {"minSelections", min},
                                                           {"maxSelections", max},
                                                           {"nameList", names("Toppings")}});
    QCOMPARE(OptionText::modifierHeader(root_.translations(), *group), expected);
    QCOMPARE(OptionText::requirementKey(group->minSelections), requirement);
  }

  void sectionHeader_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2 to 3") << 2 << 3 << "Drinks (Select 2 - 3)";
    QTest::newRow("exactly 1") << 1 << 1 << "Drinks (Select 1)";
    QTest::newRow("no limits") << 0 << 0 << "Drinks (Select )";
    QTest::newRow("from 2") << 2 << 0 << "Drinks (Select 2 - )";
    QTest::newRow("up to 2") << 0 << 2 << "Drinks (Select 2)";
  }
  void sectionHeader() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, expected);
    auto section = recordOf<ComboSection>(
        {{"id", "s"}, {"sectionName", "Drinks"}, {"minSelections", min}, {"maxSelections", max}});
    QCOMPARE(ComboSectionView::headerText(root_.translations(), *section), expected);
  }

 private:
  TestClock clock_;                  // the root's
  KioskRoot root_{onClock(clock_)};  // its translations are the texts'
};

QTEST_GUILESS_MAIN(OptionListTextTest)
#include "option_list_text_test.moc"
