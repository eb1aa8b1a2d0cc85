// The menu screen on the offscreen platform against the fake local server with the sample store:
// its download and hand-overs, categories, item tiles, footer, cancel question, banners, and
// downloads that break its assumptions.

#include "pages/menu_page.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "components/ad_banner.h"
#include "menu_opening.h"
#include "model/left_menu_entity.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "question_answer.h"
#include "quick_taps.h"
#include "services/menu_catalogue.h"
#include "services/menu_selection.h"
#include "services/my_order_provider.h"
#include "services/settings_provider.h"
#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/route_names.h"
#include "ui/screen_host.h"
#include "widgets/category_list_view.h"
#include "widgets/confirm_dialog.h"
#include "widgets/footer_view.h"
#include "widgets/image_carousel.h"
#include "widgets/item_grid_view.h"
#include "widgets/list_view.h"
#include "widgets/outline_button.h"
#include "widgets/tile_grid_view.h"

namespace {

std::vector<std::int64_t> itemIds(const ItemGridView* grid) {
  std::vector<std::int64_t> ids;
  for (int i = 0; i < grid->tileCount(); ++i) ids.push_back(grid->tile(i).item->id.value_or(-1));
  return ids;
}

int tileOf(const ItemGridView* grid, std::int64_t id) {
  for (int i = 0; i < grid->tileCount(); ++i)
    if (grid->tile(i).item->id == id) return i;
  return -1;
}

Json& itemById(Json& store, std::int64_t id) {
  for (Json& item : store["menuItems"])
    if (item["id"] == id) return item;
  throw std::runtime_error("no such item");
}

}  // namespace

class MenuPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QCOMPARE(fx_.prepareSetUpKiosk(), QString()); }
  void cleanup() {
    fx_.dropShell();
    fx_.server().setFault(FakeLocalServer::Route::Store, FakeFault::None);
    fx_.resetStore();
  }

  void startTapAndOrderTypeTilesLeadIntoTheMenu_data() {
    QTest::addColumn<bool>("stayToGo");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<int>("orderType");
    QTest::newRow("start tap, take-out") << false << QString() << 3;
    QTest::newRow("to go tile") << true << "toGoTile" << 3;
    QTest::newRow("eat-in tile") << true << "stayTile" << 5;
  }
  void startTapAndOrderTypeTilesLeadIntoTheMenu() {
    QFETCH(bool, stayToGo);
    QFETCH(QString, tile);
    QFETCH(int, orderType);
    fx_.setKioskFlags(stayToGo, false);
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    fx_.tap(fx_.find("tapArea"));
    if (!tile.isEmpty()) {
      QVERIFY(fx_.settleOn("HomePage"));
      fx_.tap(fx_.find(tile));
    }
    QVERIFY(fx_.settleOn("MenuPage"));
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);
    QVERIFY(spinUntil([&] { return !menu()->isLoading(); }));
    QCOMPARE(fx_.root().cart().order()->orderTypeID, orderType);
    QCOMPARE(menu()->footer()->orderText()->text(),
             fx_.root().translations().translate("menu.yourOrder") + " - " +
                 fx_.root().translations().translate(QStringLiteral("menu.%1").arg(orderType)));
  }

  void menuKeepsTheKiosksRecordsSorted() {
    openMenu(fx_);
    const MenuCatalogue& catalogue = menu()->catalogue();
    std::vector<std::int64_t> categories;
    for (const auto& c : catalogue.categories) categories.push_back(*c->id);
    // Sorted by orderIndex; inactive ones and those not for the kiosk left out.
    QCOMPARE(categories, (std::vector<std::int64_t>{10, 30, 20, 40, 70}));
    QCOMPARE(menu()->categoryList()->categories().size(), std::size_t(5));
    QCOMPARE(menu()->categoryList()->categories()[0].name, QString("Burgers"));
    QCOMPARE(menu()->selectedIndex(), 0);
    QCOMPARE(menu()->itemGrid()->title(), QString("Burgers"));
    QCOMPARE(itemIds(menu()->itemGrid()), (std::vector<std::int64_t>{101, 102, 103}));
    // The cart's current menu is the first offered one by orderIndex.
    QVERIFY(fx_.root().cart().menu());
    QCOMPARE(fx_.root().cart().menu()->id, catalogue.menus.front()->id);
    QVERIFY(fx_.root().cart().taxes() && fx_.root().cart().taxes()->size() == 2);
    QCOMPARE(fx_.root().cart().promotions().size(), std::size_t(5));
  }

  void handOversOfTheStorePart() {
    SpUtil::putString("logoUrl", "earlier");
    openMenu(fx_);
    const QString logo = menu()->companyLogoUrl();
    QVERIFY(logo.endsWith("/images/logo.png"));  // backslash turned into "/"
    QCOMPARE(QString::fromStdString(SpUtil::getString("logoUrl")), logo);
    QVERIFY(QString::fromStdString(SpUtil::getString("branch")).contains("\"branch-1\""));
    QCOMPARE(fx_.root().myOrder().menuItems().size(), fx_.store()["menuItems"].size());
    QCOMPARE(fx_.root().myOrder().images().size(), fx_.store()["images"].size());
    QVERIFY(fx_.root().settings().tipsSetting());
    // The last staff record named "Quill fern" creates the order.
    std::optional<std::int64_t> last;
    const Json store = fx_.store();
    for (const Json& staff : store["staffs"])
      if (staff.value("nickName", std::string()) == "Quill fern")
        last = staff["id"].get<std::int64_t>();
    QVERIFY(last);
    QCOMPARE(fx_.root().cart().order()->createdBy, last);
  }

  void theLastQuillFernStaffCreatesTheOrder() {
    Json store = fx_.store();
    Json kiosk;
    for (const Json& staff : store["staffs"])
      if (staff.value("nickName", std::string()) == "Quill fern") kiosk = staff;
    QVERIFY(kiosk.is_object());
    // A second kiosk record later in the list, then names that only look like it.
    Json second = kiosk;
    second["id"] = 9001;
    store["staffs"].push_back(second);
    for (const auto& [id, name] : {std::pair{9002, "quill fern"}, std::pair{9003, "Quill  fern"},
                                   std::pair{9004, "Quill fern "}}) {
      Json other = kiosk;
      other["id"] = id;
      other["nickName"] = name;
      store["staffs"].push_back(other);
    }
    fx_.setStore(store);
    openMenu(fx_);
    QCOMPARE(fx_.root().cart().order()->createdBy, std::optional<std::int64_t>(9001));
  }

  void companyWithoutLogoKeepsTheStoredAddress() {
    Json store = fx_.store();
    store["company"].erase("imageID");
    fx_.setStore(store);
    SpUtil::putString("logoUrl", "http://example.invalid/earlier.png");
    openMenu(fx_);
    QCOMPARE(SpUtil::getString("logoUrl"), std::string("http://example.invalid/earlier.png"));
    QVERIFY(menu()->companyLogoUrl().isEmpty());
  }

  void categoryTapShowsItsItems() {
    openMenu(fx_);
    CategoryListView* list = menu()->categoryList();
    fx_.tap(list->list()->viewport(), list->tileRect(1).center());
    QCOMPARE(menu()->selectedIndex(), 1);
    QCOMPARE(list->selected(), 1);
    QCOMPARE(fx_.root().leftMenuSelected().index(), std::optional<int>(1));
    QCOMPARE(menu()->itemGrid()->title(), QString("Sides"));
    QCOMPARE(itemIds(menu()->itemGrid()), (std::vector<std::int64_t>{111}));  // 112 not for us
  }

  void aNewMenuStartsOnItsFirstCategory() {
    openMenu(fx_);
    menu()->_categoryOnChanged(2);
    fx_.root().leftMenuSelected().setIndex(2);
    fx_.navigator()->push(RouteNames::menu);
    QVERIFY(spinUntil([&] { return menu() && !menu()->isLoading(); }));
    QCOMPARE(menu()->selectedIndex(), 0);
    QCOMPARE(menu()->itemGrid()->title(), QString("Burgers"));
  }

  void tilesShowPrices_data() {
    QTest::addColumn<QList<double>>("prices");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("none: default") << QList<double>{} << QStringList{"$9.00"};
    QTest::newRow("one") << QList<double>{3} << QStringList{"$3.00"};
    QTest::newRow("two") << QList<double>{3, 4.5} << QStringList{"$3.00", "$4.50"};
    QTest::newRow("three") << QList<double>{1, 2, 3.25} << QStringList{"$1.00", "$2.00", "$3.25"};
    QTest::newRow("four: default") << QList<double>{1, 2, 3, 4} << QStringList{"$9.00"};
  }
  void tilesShowPrices() {
    QFETCH(QList<double>, prices);
    QFETCH(QStringList, shown);
    Json store = fx_.store();
    Json& item = itemById(store, 103);
    item["defaultPrice"] = 9;
    item["priceList"] = Json::array();
    for (double price : prices) item["priceList"].push_back({{"price", price}});
    fx_.setStore(store);
    openMenu(fx_);
    const int tile = tileOf(menu()->itemGrid(), 103);
    QCOMPARE(menu()->itemGrid()->tile(tile).priceRow(), shown);
  }

  void tapsOnATileWithoutOptionsAddALineEach() {
    openMenu(fx_);
    ItemGridView* grid = menu()->itemGrid();
    const int veggie = tileOf(grid, 103);
    QCOMPARE(grid->badgeCount(veggie), 0);
    QVERIFY(!menu()->footer()->viewOrderButton()->isEnabled());
    QCOMPARE(menu()->footer()->countText()->text(),
             fx_.root().translations().translate("menu.emptyCart"));
    tapTile(veggie);
    QCOMPARE(grid->badgeCount(veggie), 1);
    QVERIFY(menu()->footer()->viewOrderButton()->isEnabled());
    QCOMPARE(menu()->footer()->countText()->text(),
             "1" + fx_.root().translations().translate("menu.itemInCart"));
    QCOMPARE(menu()->footer()->subtotalText()->text(),
             fx_.root().translations().translate("menu.subTotal") +
                 QString::fromStdString(moneyText(*fx_.root().cart().order()->subtotalAmt)));
    tapTile(veggie);
    QCOMPARE(grid->badgeCount(veggie), 2);
    QCOMPARE(fx_.root().cart().cartLines().size(), std::size_t(2));
    QCOMPARE(menu()->footer()->countText()->text(),
             "2" + fx_.root().translations().translate("menu.itemInCart"));
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);  // no wizard
  }

  // The badge pops in over 100 ms, and again when its number changes.
  void badgePops() {
    openMenu(fx_);
    ItemGridView* grid = menu()->itemGrid();
    const int veggie = tileOf(grid, 103);
    QCOMPARE(grid->badgeScale(veggie), 0.0);
    tapTile(veggie);
    QCOMPARE(grid->badgeCount(veggie), 1);
    fx_.clock().advance(50);
    QVERIFY2(grid->badgeScale(veggie) > 0.2 && grid->badgeScale(veggie) < 0.8,
             qPrintable(QString::number(grid->badgeScale(veggie))));
    fx_.clock().advance(50);
    QCOMPARE(grid->badgeScale(veggie), 1.0);
    tapTile(veggie);
    QCOMPARE(grid->badgeCount(veggie), 2);
    fx_.clock().advance(50);
    QVERIFY(grid->badgeScale(veggie) < 0.8);
    fx_.clock().advance(50);
    QCOMPARE(grid->badgeScale(veggie), 1.0);
  }

  // Every tap on a tile is one, however soon it follows the one before (Qt delivers such a press
  // as a double click): each adds a line; an item with options opens its wizard once, and the
  // covered menu adds nothing more.
  void quickTapsOnATile_data() {
    QTest::addColumn<std::int64_t>("item");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("taps");
    QTest::addColumn<int>("everyMs");
    QTest::addColumn<int>("lines");
    // The taps the grid took: a later one lands on the wizard once it has slid over the tile.
    QTest::addColumn<int>("gridTaps");
    QTest::newRow("2 taps 300 ms apart") << std::int64_t(103) << 0 << 2 << 300 << 2 << 2;
    QTest::newRow("2 taps 250 ms apart") << std::int64_t(103) << 0 << 2 << 250 << 2 << 2;
    QTest::newRow("3 taps 150 ms apart") << std::int64_t(103) << 0 << 3 << 150 << 3 << 3;
    QTest::newRow("options, 2 taps 250 ms apart") << std::int64_t(101) << 0 << 2 << 250 << 1 << 1;
    QTest::newRow("options, 2 taps 100 ms apart") << std::int64_t(102) << 0 << 2 << 100 << 1 << 2;
    QTest::newRow("combo, 3 taps 150 ms apart") << std::int64_t(131) << 3 << 3 << 150 << 1 << 2;
  }
  void quickTapsOnATile() {
    QFETCH(std::int64_t, item);
    QFETCH(int, category);
    QFETCH(int, taps);
    QFETCH(int, everyMs);
    QFETCH(int, lines);
    QFETCH(int, gridTaps);
    openMenu(fx_);
    menu()->_categoryOnChanged(category);
    ItemGridView* grid = menu()->itemGrid();
    const int tile = tileOf(grid, item);
    QVERIFY(tile >= 0);
    const bool options = grid->tile(tile).hasOptions();
    const int depth = fx_.navigator()->depth();
    QSignalSpy opened(fx_.navigator(), &Navigator::routeOpened);
    QSignalSpy tapped(grid, &ItemGridView::tileTapped);
    const QPoint at = DisplayItem::cardRect(grid->tileRect(tile)).center();
    quickTaps(fx_.shell()->windowHandle(), grid->grid()->viewport()->mapTo(fx_.shell(), at), taps,
              everyMs, [this](int ms) { fx_.clock().advance(ms); });
    QCOMPARE(tapped.size(), gridTaps);
    QCOMPARE(int(fx_.root().cart().cartLines().size()), lines);
    QCOMPARE(grid->badgeCount(tile), lines);
    if (!options) {
      QCOMPARE(menu()->footer()->countText()->text(),
               QString::number(lines) + fx_.root().translations().translate("menu.itemInCart"));
      QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);
      QCOMPARE(opened.size(), 0);
      return;
    }
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::option);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(fx_.navigator()->depth(), depth + 1);
  }

  void aTapOnThePriceRowAddsNothing() {
    openMenu(fx_);
    ItemGridView* grid = menu()->itemGrid();
    const int veggie = tileOf(grid, 103);
    fx_.tap(grid->grid()->viewport(), DisplayItem::priceRect(grid->tileRect(veggie)).center());
    QVERIFY(fx_.root().cart().cartLines().empty());
  }

  // The badge lies over the card's corner and takes no taps; the card beside it still does.
  void aTapOnTheCountBadgeAddsNothing() {
    openMenu(fx_);
    ItemGridView* grid = menu()->itemGrid();
    const int veggie = tileOf(grid, 103);
    tapTile(veggie);
    fx_.clock().advance(100);  // popped in
    const QRect cell = grid->tileRect(veggie);
    const QRect badge = DisplayItem::badgeRect(cell, 1);
    QVERIFY(DisplayItem::cardRect(cell).contains(badge.center()));
    for (const QPoint at :
         {badge.center(), badge.topLeft() + QPoint(2, 2), badge.bottomRight() - QPoint(2, 2)}) {
      fx_.tap(grid->grid()->viewport(), at);
      QCOMPARE(fx_.root().cart().cartLines().size(), std::size_t(1));
    }
    QCOMPARE(grid->badgeCount(veggie), 1);
    const QPoint beside = badge.bottomLeft() + QPoint(-4, 4);
    QVERIFY(DisplayItem::cardRect(cell).contains(beside));
    fx_.tap(grid->grid()->viewport(), beside);
    QCOMPARE(fx_.root().cart().cartLines().size(), std::size_t(2));
  }

  void aTileWithOptionsOpensTheWizard_data() {
    QTest::addColumn<std::int64_t>("item");
    QTest::addColumn<int>("category");
    QTest::newRow("variants and modifiers") << std::int64_t(101) << 0;
    QTest::newRow("modifiers only") << std::int64_t(102) << 0;
    QTest::newRow("combo sections") << std::int64_t(131) << 3;
  }
  void aTileWithOptionsOpensTheWizard() {
    QFETCH(std::int64_t, item);
    QFETCH(int, category);
    openMenu(fx_);
    menu()->_categoryOnChanged(category);
    ItemGridView* grid = menu()->itemGrid();
    const int tile = tileOf(grid, item);
    QVERIFY(tile >= 0);
    MenuPage* page = menu();
    tapTile(tile);
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::option);
    QCOMPARE(fx_.root().cart().cartLines().size(), std::size_t(1));
    QCOMPARE(fx_.root().cart().selectedOrderDetail()->menuItemID, item);
    QCOMPARE(fx_.root().cart().selectedMenuItem()->id, item);
    // A second tap reaching the covered menu adds nothing more.
    fx_.navigator()->finishTransition();
    QMetaObject::invokeMethod(page->itemGrid(), "tileTapped", Q_ARG(int, tile));
    QCOMPARE(fx_.root().cart().cartLines().size(), std::size_t(1));
  }

  void itemWithoutImageShowsTheLogo_data() {
    QTest::addColumn<bool>("dangling");
    QTest::newRow("no image id") << false;
    QTest::newRow("image id without an image") << true;
  }
  void itemWithoutImageShowsTheLogo() {
    QFETCH(bool, dangling);
    Json store = fx_.store();
    if (dangling) itemById(store, 103)["imageID"] = 99999;
    fx_.setStore(store);
    openMenu(fx_);
    const DisplayItem& tile = menu()->itemGrid()->tile(tileOf(menu()->itemGrid(), 103));
    QCOMPARE(tile.imageUrl, menu()->companyLogoUrl());
    QVERIFY(!tile.imageUrl.isEmpty());
  }

  void picturesLoadAndComeFromDiskOnTheSecondOpen() {
    fx_.root().images().clearMemory();
    QDir(fx_.root().images().directory()).removeRecursively();
    openMenu(fx_);
    ItemGridView* grid = menu()->itemGrid();
    QVERIFY(spinUntil([&] { return grid->pictureLoads() >= 3; }));
    const auto imageRequests = [&] {
      int count = 0;
      for (const auto& request : fx_.server().requests())
        if (request.path.startsWith("/images/")) ++count;
      return count;
    };
    const int first = imageRequests();
    QVERIFY(first >= 2);  // two pictures and the logo (maybe already cached by the start)
    fx_.dropShell();
    fx_.root().images().clearMemory();
    openMenu(fx_);
    QVERIFY(spinUntil([&] { return menu()->itemGrid()->pictureLoads() >= 3; }));
    QCOMPARE(imageRequests(), 0);  // all from the disk cache
  }

  void icons_data() {
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<uint>("icon");
    QTest::newRow("known") << "e544" << uint(KelIcon::drink);
    QTest::newRow("not hex") << "zz9" << uint(KelIcon::food);
    QTest::newRow("beyond the last code point") << "110000" << uint(KelIcon::food);
    QTest::newRow("no glyph") << "e000" << uint(KelIcon::food);
    QTest::newRow("empty") << "" << uint(KelIcon::food);
  }
  void icons() {
    QFETCH(QString, unicode);
    QFETCH(uint, icon);
    Json store = fx_.store();
    store["menuCategories"][0]["unicode"] = unicode.toStdString();
    fx_.setStore(store);
    openMenu(fx_);
    QCOMPARE(menu()->categoryList()->categories()[0].icon, icon);
  }

  void brokenRecordsFallBack() {
    Json store = fx_.store();
    itemById(store, 103)["menuCategoryID"] = 999;    // a category that does not exist
    store["menus"] = Json::array();                  // no menu for the kiosk
    store["menuCategories"][0].erase("orderIndex");  // sorted last
    store.erase("images");
    store.erase("staffs");
    store.erase("branches");
    fx_.setStore(store);
    openMenu(fx_);
    QVERIFY(!fx_.root().cart().menu());
    QCOMPARE(menu()->categoryList()->categories().back().name, QString("Burgers"));
    for (const auto& category : menu()->catalogue().categories)
      for (const auto& item : menu()->catalogue().itemsOf(*category)) QVERIFY(item->id != 103);
    // Lines are still added, without a menu to stamp on them; tiles without pictures paint.
    menu()->_categoryOnChanged(int(menu()->catalogue().categories.size()) - 1);
    const int cheese = tileOf(menu()->itemGrid(), 102);
    QVERIFY(cheese >= 0);
    QVERIFY(menu()->itemGrid()->tile(cheese).imageUrl.isEmpty());
    menu()->grab();
    tapTile(cheese);
    QCOMPARE(fx_.root().cart().cartLines().size(), std::size_t(1));
    QVERIFY(!fx_.root().cart().cartLines().front()->menuGroupId);
  }

  void failedOrEmptyDownloadShowsTheEmptyMenu_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("toast");
    QTest::newRow("server error") << int(FakeFault::ServerError) << true;
    QTest::newRow("not json") << int(FakeFault::Garbage) << true;
    QTest::newRow("cut short") << int(FakeFault::HalfBody) << true;
    QTest::newRow("no categories") << -1 << false;
    QTest::newRow("no lists at all") << -2 << false;
  }
  void failedOrEmptyDownloadShowsTheEmptyMenu() {
    QFETCH(int, fault);
    QFETCH(bool, toast);
    if (fault >= 0) {
      fx_.server().setFault(FakeLocalServer::Route::Store, FakeFault(fault));
    } else if (fault == -1) {
      Json store = fx_.store();
      store["menuCategories"] = Json::array();
      fx_.setStore(store);
    } else {
      fx_.setStore(Json::object());
    }
    fx_.makeShell();
    fx_.root().cart().initOrder(3);
    fx_.navigator()->push(RouteNames::menu);
    QVERIFY(fx_.settleOn("MenuPage"));
    QVERIFY(spinUntil([&] { return !menu()->isLoading(); }));
    QVERIFY(menu()->categoryList()->categories().empty());
    QVERIFY(menu()->itemGrid()->isHidden());
    auto* empty = fx_.find<QLabel>("menuEmpty");
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), fx_.root().translations().translate("menu.noMenu"));
    QCOMPARE(
        fx_.root().toasts().isToastShowing() &&
            fx_.root().toasts().toastText() == QStringLiteral("Please set local server first."),
        toast);
    // The footer and its buttons still work.
    QCOMPARE(menu()->footer()->countText()->text(),
             fx_.root().translations().translate("menu.emptyCart"));
  }

  void downloadEndingAfterTheScreenClosedTouchesNothing() {
    fx_.server().setSlowDelayMs(500);
    fx_.server().setFault(FakeLocalServer::Route::Store, FakeFault::Slow);
    fx_.makeShell();
    fx_.root().cart().initOrder(3);
    fx_.root().cart().setMenu(nullptr);
    SpUtil::putString("logoUrl", "kept");
    fx_.navigator()->push(RouteNames::menu);
    QVERIFY(fx_.settleOn("MenuPage"));
    QVERIFY(spinUntil([&] { return fx_.storeRequests() == 1; }));
    fx_.navigator()->pushNamedAndRemoveAll(RouteNames::home);
    QVERIFY(fx_.settleOn("HomePage"));
    fx_.clock().advance(600);
    spinUntil([] { return false; }, 300);
    QVERIFY(!fx_.root().cart().menu());
    QCOMPARE(SpUtil::getString("logoUrl"), std::string("kept"));
    QVERIFY(fx_.root().myOrder().menuItems().empty());
  }

  void orderClearedUnderTheMenuDrawsAnEmptyCart() {
    openMenu(fx_);
    ItemGridView* grid = menu()->itemGrid();
    const int veggie = tileOf(grid, 103);
    tapTile(veggie);
    QCOMPARE(grid->badgeCount(veggie), 1);
    fx_.root().cart().clearCart();  // as the inactivity watchdog does
    QCOMPARE(grid->badgeCount(veggie), 0);
    QCOMPARE(menu()->footer()->countText()->text(),
             fx_.root().translations().translate("menu.emptyCart"));
    QCOMPARE(menu()->footer()->orderText()->text(),
             fx_.root().translations().translate("menu.yourOrder"));
    QCOMPARE(menu()->footer()->subtotalText()->text(),
             fx_.root().translations().translate("menu.subTotal") + "$0.00");
    QVERIFY(!menu()->footer()->viewOrderButton()->isEnabled());
    tapTile(veggie);  // no order: nothing is added, nothing breaks
    QVERIFY(fx_.root().cart().cartLines().empty());
    fx_.tap(menu()->footer()->viewOrderButton());
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);
    menu()->grab();  // paints in the cleared state
  }

  void viewOrderOpensTheReview() {
    openMenu(fx_);
    tapTile(tileOf(menu()->itemGrid(), 103));
    fx_.tap(menu()->footer()->viewOrderButton());
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::viewOrder);
  }

  void cancelQuestion_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("no") << "noButton";
    QTest::newRow("beside the box") << QString();
    QTest::newRow("yes") << "yesButton";
  }
  void cancelQuestion() {
    QFETCH(QString, answer);
    openMenu(fx_);
    fx_.root().translations().setLocale(u"zh_CH");
    tapTile(tileOf(menu()->itemGrid(), 103));
    fx_.tap(menu()->footer()->cancelButton());
    QVERIFY(answerQuestion(fx_, answer));
    if (answer == "yesButton") {
      QVERIFY(fx_.settleOn("StartPage"));
      QVERIFY(!fx_.root().cart().order());
      QCOMPARE(fx_.root().translations().currentLocale(), QString("en_US"));
    } else {
      QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);
      QCOMPARE(fx_.root().cart().cartLines().size(), std::size_t(1));
      QCOMPARE(fx_.root().translations().currentLocale(), QString("zh_CH"));
      fx_.root().translations().setLocale(u"en_US");
    }
  }

  void topBannerOnlyWithImages_data() {
    QTest::addColumn<bool>("withTop");
    QTest::newRow("top images") << true;
    QTest::newRow("none") << false;
  }
  void topBannerOnlyWithImages() {
    QFETCH(bool, withTop);
    if (!withTop) {
      Json store = fx_.store();
      Json kept = Json::array();
      for (const Json& ad : store["quillFernSetting"]["kioskADImagesList"])
        if (ad["type"] != 2) kept.push_back(ad);
      store["quillFernSetting"]["kioskADImagesList"] = kept;
      fx_.setStore(store);
    }
    openMenu(fx_);
    QCOMPARE(menu()->topAd()->isVisible(), withTop);
    if (!withTop) QCOMPARE(menu()->categoryList()->mapTo(menu(), QPoint(0, 0)).y(), 0);
  }

 private:
  MenuPage* menu() const { return qobject_cast<MenuPage*>(fx_.navigator()->currentPage()); }

  void tapTile(int index) {
    ItemGridView* grid = menu()->itemGrid();
    fx_.tap(grid->grid()->viewport(), DisplayItem::cardRect(grid->tileRect(index)).center());
  }

  ShellFixture fx_{140};
};

QTEST_MAIN(MenuPageTest)
#include "menu_page_test.moc"
