// The long lists' models on the offscreen platform against the fake local server with the sample
// store: the order review's lines and the menu grid's items answer their roles from the cart and
// the catalogue, announce what a cart change changed (rows in, out or changed; no reset), load
// pictures only when asked for the rows in sight (never from a paint) and announce each for its
// own rows; a tap on a tile opens exactly the tapped item, once.

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "components/order_line_tile.h"
#include "components/order_lines_model.h"
#include "menu_opening.h"
#include "model/left_menu_entity.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "ordering_store.h"
#include "pages/menu_page.h"
#include "services/menu_catalogue.h"
#include "services/my_order_provider.h"
#include "services/settings_keys.h"
#include "services/sp_util.h"
#include "shell_fixture.h"
#include "ui/route_names.h"
#include "ui/row_pictures.h"
#include "widgets/display_item.h"
#include "widgets/item_grid_view.h"
#include "widgets/list_view.h"
#include "widgets/menu_items_model.h"
#include "widgets/tile_grid_view.h"

namespace {

// The rows a spy's signals named, as "first-last".
QStringList spans(const QSignalSpy& spy) {
  QStringList out;
  for (const QList<QVariant>& call : spy) {
    const bool changed =
        call.at(0).canConvert<QModelIndex>() && call.at(0).toModelIndex().isValid();
    const int first = changed ? call.at(0).toModelIndex().row() : call.at(1).toInt();
    const int last = changed ? call.at(1).toModelIndex().row() : call.at(2).toInt();
    out << QStringLiteral("%1-%2").arg(first).arg(last);
  }
  return out;
}

// A tile painter that paints each tile's picture role, so a paint reads every role it draws.
class PictureTiles : public TileDelegate {
 protected:
  void paintTile(QPainter& painter, const QRect& tile, const QModelIndex& index) const override {
    const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    if (!picture.isNull()) painter.drawPixmap(tile.topLeft(), picture);
  }
};

}  // namespace

class ListModelsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QCOMPARE(fx_.prepareSetUpKiosk(), QString()); }
  void init() { QVERIFY(fx_.startOrdering(3)); }
  void cleanup() {
    fx_.resetStore();
    fx_.dropShell();
  }

  // Each role of a line's row as the order review's tile shows it: the name with its variant,
  // "Promo: " and the promotion's name, the short list of modifiers, each combo item with its
  // quantity above 1, the note, "$" and the line's subtotal, and under it each promotion's
  // description ("-$" and its amount).
  void orderLineRoles_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("promotions");
    QTest::addColumn<QString>("modifiers");
    QTest::addColumn<QStringList>("combos");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("promotionAmounts");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<QString>("imageUrl");  // %1: the fake's host
    const QString logo = "http://logo.invalid/logo.png";
    QTest::newRow("plain line") << "plain"
                                << "Onion Rings" << QStringList() << "" << QStringList() << ""
                                << "$4.00" << QStringList() << qint64(1) << logo;
    QTest::newRow("variant and modifiers")
        << "variant"
        << "Classic Burger (Regular)" << QStringList{"Promo: 10% off"} << "Cheese* 3"
        << QStringList() << ""
        << "$11.50" << QStringList{"-$0.85"} << qint64(1) << "http://%1:5000/images/item-101.png";
    QTest::newRow("promotion") << "promotion"
                               << "Veggie Burger" << QStringList{"Promo: 10% off"} << ""
                               << QStringList() << ""
                               << "$9.00" << QStringList{"-$0.9"} << qint64(1) << logo;
    QTest::newRow("buy one, get one half price")
        << "bogo"
        << "Cheese Burger" << QStringList{"Promo: Buy one get one half price"} << ""
        << QStringList() << ""
        << "$9.50" << QStringList{"-$4.75"} << qint64(1) << "http://%1:5000/images/item-102.png";
    QTest::newRow("combo") << "combo"
                           << "Burger Combo" << QStringList() << ""
                           << QStringList{"Cheese Burger", "Cola* 2"} << ""
                           << "$13.00" << QStringList() << qint64(1)
                           << "http://%1:5000/images/item-131.png";
    QTest::newRow("comment") << "comment"
                             << "Veggie Burger" << QStringList{"Promo: 10% off"} << ""
                             << QStringList() << "No pickles, please"
                             << "$9.00" << QStringList{"-$0.9"} << qint64(1) << logo;
    QTest::newRow("quantity 2") << "quantity"
                                << "Veggie Burger" << QStringList{"Promo: 10% off"} << ""
                                << QStringList() << ""
                                << "$18.00" << QStringList{"-$1.8"} << qint64(2) << logo;
  }
  void orderLineRoles() {
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QStringList, promotions);
    QFETCH(QString, modifiers);
    QFETCH(QStringList, combos);
    QFETCH(QString, comment);
    QFETCH(QString, price);
    QFETCH(QStringList, promotionAmounts);
    QFETCH(qint64, quantity);
    QFETCH(QString, imageUrl);
    SpUtil::putString(SettingsKeys::logoUrl, "http://logo.invalid/logo.png");
    add(line == "bogo" ? 102 : 103);  // a line before it: the row is the second
    if (line == "plain") {
      add(112);
    } else if (line == "variant") {
      add(101, 11, {{2011, 3}});
    } else if (line == "bogo") {
      add(102);
    } else if (line == "combo") {
      addCombo(131, {{"sec-main", 102}, {"sec-drink", 121}, {"sec-drink", 121}});
    } else {
      add(103);
      cart().setSelectedOrderDetail(cart().cartLines().back());
      if (line == "comment") cart().addNote("No pickles, please");
      if (line == "quantity") cart().addQty();
    }
    OrderLinesModel model(cart(), fx_.root().myOrder(), fx_.root().kioskSettings(),
                          fx_.root().translations(), fx_.root().images());
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex row = model.index(1);
    QCOMPARE(row.data(Qt::DisplayRole).toString(), name);
    QCOMPARE(row.data(OrderLinesModel::NameRole).toString(), name);
    QCOMPARE(row.data(OrderLinesModel::PromotionsRole).toStringList(), promotions);
    QCOMPARE(row.data(OrderLinesModel::ModifiersRole).toString(), modifiers);
    QCOMPARE(row.data(OrderLinesModel::CombosRole).toStringList(), combos);
    QCOMPARE(row.data(OrderLinesModel::CommentRole).toString(), comment);
    QCOMPARE(row.data(OrderLinesModel::PriceRole).toString(), price);
    QCOMPARE(row.data(OrderLinesModel::PromotionAmountsRole).toStringList(), promotionAmounts);
    QCOMPARE(row.data(OrderLinesModel::QuantityRole), QVariant(quantity));
    QCOMPARE(row.data(OrderLinesModel::ImageUrlRole).toString(),
             imageUrl.contains("%1") ? imageUrl.arg(fx_.hostText()) : imageUrl);
    QCOMPARE(row.data(Qt::DecorationRole), QVariant());  // no picture before it is asked for
    QCOMPARE(model.lineAt(1), cart().cartLines()[1]);
    QVERIFY(!model.lineAt(2));
  }

  // What each cart change announces: the rows it added, removed or changed, and nothing else.
  void orderLinesFollowTheCart_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("inserted");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<int>("rows");
    QTest::newRow("a line added") << "add" << QStringList{"2-2"} << QStringList{} << QStringList{}
                                  << 3;
    QTest::newRow("quantity of the middle line")
        << "plus" << QStringList{} << QStringList{} << QStringList{"1-1"} << 2;
    QTest::newRow("note on the first line")
        << "note" << QStringList{} << QStringList{} << QStringList{"0-0"} << 2;
    QTest::newRow("the middle line deleted")
        << "remove" << QStringList{} << QStringList{"1-1"} << QStringList{} << 1;
    QTest::newRow("order cleared under the screen")
        << "clear" << QStringList{} << QStringList{"0-1"} << QStringList{} << 0;
    QTest::newRow("language switched")
        << "language" << QStringList{} << QStringList{} << QStringList{"0-0", "1-1"} << 2;
  }
  void orderLinesFollowTheCart() {
    QFETCH(QString, change);
    QFETCH(QStringList, inserted);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, changed);
    QFETCH(int, rows);
    // Lines no promotion links: a change of one reprices no other.
    add(103);
    add(141);
    OrderLinesModel model(cart(), fx_.root().myOrder(), fx_.root().kioskSettings(),
                          fx_.root().translations(), fx_.root().images());
    QSignalSpy ins(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy rem(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy chg(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const auto second = cart().cartLines()[1];
    if (change == "add") {
      add(103);
    } else if (change == "plus" || change == "remove") {
      cart().setSelectedOrderDetail(second);
      change == "plus" ? cart().addQty() : cart().removeItem();
    } else if (change == "note") {
      cart().setSelectedOrderDetail(cart().cartLines()[0]);
      cart().addNote("no onion");
    } else if (change == "clear") {
      cart().clearCart();
    } else {
      fx_.root().translations().setLocale(u"zh_CH");
      model.refresh();
      fx_.root().translations().setLocale(u"en_US");
    }
    QCOMPARE(spans(ins).join(' '), inserted.join(' '));
    QCOMPARE(spans(rem).join(' '), removed.join(' '));
    QCOMPARE(spans(chg).join(' '), changed.join(' '));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(model.rowCount(), rows);
    for (int row = 0; row < rows; ++row)
      QCOMPARE(model.lineAt(row), cart().order() ? cart().cartLines()[row] : nullptr);
    if (change == "plus") QCOMPARE(model.index(1).data(OrderLinesModel::QuantityRole), 2);
    // Rows past the end answer nothing; a paint of the emptied list draws nothing.
    QVERIFY(!model.index(rows).data(OrderLinesModel::NameRole).isValid());
  }

  void orderLinePictureArrivesForItsRowOnly() {
    add(101, 11, {});
    add(102);
    OrderLinesModel model(cart(), fx_.root().myOrder(), fx_.root().kioskSettings(),
                          fx_.root().translations(), fx_.root().images());
    model.setPicturePlace(QSize(100, 120), 1.0);
    QSignalSpy chg(&model, &QAbstractItemModel::dataChanged);
    model.fetchPictures(1, 1);
    QVERIFY(spinUntil([&] { return model.pictures().loadsDone() == 1; }));
    QCOMPARE(spans(chg), QStringList{"1-1"});
    QCOMPARE(chg.front().at(2).value<QList<int>>(), QList<int>{Qt::DecorationRole});
    const QPixmap picture = model.index(1).data(Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() <= 100 && picture.height() <= 120);  // fitted into its place
    QVERIFY(!model.index(0).data(Qt::DecorationRole).isValid());
    model.fetchPictures(1, 1);  // loaded: not loaded again
    QCOMPARE(model.pictures().loadsStarted(), 1);
  }

  // Painting the lists starts no picture load: only the rows-in-sight report does.
  void paintsStartNoPictureLoad_data() {
    QTest::addColumn<bool>("menu");
    QTest::newRow("order lines") << false;
    QTest::newRow("menu items") << true;
  }
  void paintsStartNoPictureLoad() {
    QFETCH(bool, menu);
    add(101, 11, {});
    add(102);
    fx_.server().server().clearRequests();
    const auto imageRequests = [&] {
      int count = 0;
      for (const auto& request : fx_.server().requests())
        if (request.path.startsWith("/images/")) ++count;
      return count;
    };
    std::unique_ptr<QAbstractListModel> model;
    std::unique_ptr<ListView> view;
    const RowPictures* pictures = nullptr;
    if (menu) {
      fx_.root().myOrder().setCatalogue(
          offeredCatalogue(*handStoreToCart(fx_.root().services(), fx_.store())));
      auto* items = new MenuItemsModel(fx_.root().myOrder(), fx_.root().translations(), cart(),
                                       fx_.root().images(), fx_.root().clock());
      items->showCategory(0, QString());
      items->setPicturePlace(QSize(100, 100), 1.0);
      pictures = &items->pictures();
      model.reset(items);
      auto* grid = new TileGridView;
      grid->setColumns(3, 10);
      grid->setTileDelegate(new PictureTiles);
      view.reset(grid);
    } else {
      auto* lines = new OrderLinesModel(cart(), fx_.root().myOrder(), fx_.root().kioskSettings(),
                                        fx_.root().translations(), fx_.root().images());
      lines->setPicturePlace(QSize(100, 100), 1.0);
      pictures = &lines->pictures();
      model.reset(lines);
      view = std::make_unique<ListView>();
      view->setRowDelegate(new OrderLineDelegate);
    }
    view->setModel(model.get());
    view->resize(540, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    for (int i = 0; i < 3; ++i) {
      view->viewport()->repaint();
      (void)view->grab();
      QCoreApplication::processEvents();
    }
    fx_.settle();
    QCOMPARE(pictures->loadsStarted(), 0);
    QCOMPARE(imageRequests(), 0);
    // The report of the rows in sight is what the screens hand to the model.
    QSignalSpy sight(view.get(), &ListView::rowsInSight);
    view->resize(540, 700);
    QVERIFY(spinUntil([&] { return !sight.isEmpty(); }));
    QCOMPARE(sight.front().at(0).toInt(), 0);
    QCOMPARE(sight.front().at(1).toInt(), model->rowCount() - 1);
  }

  void menuItemRoles_data() {
    QTest::addColumn<std::int64_t>("item");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("name") << std::int64_t(103) << int(MenuItemsModel::NameRole)
                          << QVariant("Veggie Burger");
    QTest::newRow("default price alone")
        << std::int64_t(103) << int(MenuItemsModel::PriceRowRole) << QVariant(QStringList{"$9.00"});
    QTest::newRow("price list") << std::int64_t(101) << int(MenuItemsModel::PriceRowRole)
                                << QVariant(QStringList{"$8.50", "$10.00"});
    QTest::newRow("options") << std::int64_t(101) << int(MenuItemsModel::HasOptionsRole)
                             << QVariant(true);
    QTest::newRow("no options") << std::int64_t(103) << int(MenuItemsModel::HasOptionsRole)
                                << QVariant(false);
    QTest::newRow("count over two lines")
        << std::int64_t(103) << int(MenuItemsModel::BadgeCountRole) << QVariant(3);
    QTest::newRow("no count") << std::int64_t(102) << int(MenuItemsModel::BadgeCountRole)
                              << QVariant(0);
  }
  void menuItemRoles() {
    QFETCH(std::int64_t, item);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    openMenu(fx_);
    add(103);
    cart().addQty();  // 2
    add(103);
    MenuItemsModel* model = grid()->model();
    const int row = rowOf(item);
    QVERIFY(row >= 0);
    QCOMPARE(model->index(row).data(role), value);
    QCOMPARE(model->index(row).data(MenuItemsModel::ItemIdRole).toLongLong(), item);
    // The picture's address is the catalogue's: the item's image, else the company logo.
    const auto& record = model->tile(row).item;
    const QString address = model->index(row).data(MenuItemsModel::ImageUrlRole).toString();
    if (record->imageID)
      QCOMPARE(address,
               QString::fromStdString(*fx_.root().myOrder().getImageUrl(*record->imageID)));
    else
      QCOMPARE(address, menu()->companyLogoUrl());
  }

  // A cart change announces the rows whose badge changed; a category change shows new rows.
  void menuItemsFollowTheCart_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<int>("resets");
    QTest::newRow("an item added") << "add" << QStringList{"2-2"} << 0;
    QTest::newRow("an item of another category") << "other" << QStringList{} << 0;
    QTest::newRow("order cleared under the screen") << "clear" << QStringList{"2-2"} << 0;
    QTest::newRow("category switched") << "category" << QStringList{} << 1;
  }
  void menuItemsFollowTheCart() {
    QFETCH(QString, change);
    QFETCH(QStringList, changed);
    QFETCH(int, resets);
    openMenu(fx_);
    MenuItemsModel* model = grid()->model();
    QCOMPARE(rowOf(103), 2);
    if (change == "clear") add(103);
    fx_.clock().advance(MenuItemsModel::kBadgePopMs);  // no badge popping
    QSignalSpy chg(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    if (change == "add") add(103);
    if (change == "other") add(111);
    if (change == "clear") cart().clearCart();
    if (change == "category") menu()->_categoryOnChanged(1);
    QStringList told = spans(chg);
    told.removeDuplicates();  // the count, then the badge's first frame
    QCOMPARE(told.join(' '), changed.join(' '));
    QCOMPARE(reset.size(), resets);
    if (change == "clear") QCOMPARE(model->index(2).data(MenuItemsModel::BadgeCountRole), 0);
    if (change == "category")
      QCOMPARE(model->index(0).data(MenuItemsModel::ItemIdRole).toLongLong(), 111);
    // While the badge pops, only its row is told, at each frame.
    chg.clear();
    fx_.clock().advance(MenuItemsModel::kBadgePopMs / 2);
    for (const QString& span : spans(chg)) QCOMPARE(span, QString("2-2"));
  }

  void menuPictureArrivesForItsRowOnly() {
    openMenu(fx_);
    // A model of its own, not in sight of any view.
    MenuItemsModel model(fx_.root().myOrder(), fx_.root().translations(), cart(),
                         fx_.root().images(), fx_.root().clock());
    model.showCategory(0, menu()->companyLogoUrl());
    model.setPicturePlace(QSize(120, 90), 1.0);
    QSignalSpy chg(&model, &QAbstractItemModel::dataChanged);
    model.fetchPictures(1, 1);
    QVERIFY(spinUntil([&] { return model.pictures().loadsDone() == 1; }));
    QCOMPARE(spans(chg), QStringList{"1-1"});
    QVERIFY(!model.index(1).data(Qt::DecorationRole).value<QPixmap>().isNull());
    QVERIFY(!model.index(0).data(Qt::DecorationRole).isValid());
    QVERIFY(!model.index(2).data(Qt::DecorationRole).isValid());
  }

  // A tap on a tile adds the tapped item, once; one with options opens its wizard.
  void aTapOpensTheTappedItemOnce_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<std::int64_t>("item");
    QTest::addColumn<bool>("wizard");
    QTest::newRow("first tile") << 0 << std::int64_t(101) << true;
    QTest::newRow("second tile") << 0 << std::int64_t(102) << true;
    QTest::newRow("third tile") << 0 << std::int64_t(103) << false;
    QTest::newRow("another category") << 1 << std::int64_t(111) << true;
    QTest::newRow("a combo") << 3 << std::int64_t(131) << true;
  }
  void aTapOpensTheTappedItemOnce() {
    QFETCH(int, category);
    QFETCH(std::int64_t, item);
    QFETCH(bool, wizard);
    openMenu(fx_);
    menu()->_categoryOnChanged(category);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int row = rowOf(item);
    QVERIFY(row >= 0);
    QSignalSpy taps(grid(), &ItemGridView::tileTapped);
    fx_.tap(grid()->grid()->viewport(), DisplayItem::cardRect(grid()->tileRect(row)).center());
    QCOMPARE(taps.size(), 1);
    QCOMPARE(taps.front().at(0).toInt(), row);
    QCOMPARE(cart().cartLines().size(), std::size_t(1));
    QCOMPARE(cart().cartLines().front()->menuItemID, item);
    QCOMPARE(fx_.navigator()->currentRouteName(), wizard ? RouteNames::option : RouteNames::menu);
  }

 private:
  CartProvider& cart() const { return fx_.root().cart(); }
  MenuPage* menu() const { return qobject_cast<MenuPage*>(fx_.navigator()->currentPage()); }
  ItemGridView* grid() const { return menu()->itemGrid(); }
  int rowOf(std::int64_t id) const {
    MenuItemsModel* model = grid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->index(row).data(MenuItemsModel::ItemIdRole).toLongLong() == id) return row;
    return -1;
  }
  // A line of the item, with a variant and modifiers (id, quantity) when given.
  void add(std::int64_t id, std::int64_t variant = 0,
           std::vector<std::pair<std::int64_t, int>> modifiers = {}) {
    addStoreLine(fx_.root().services(), id, variant, modifiers);
  }
  // A line of the combo item with these choices (section id, the combo item's menu item), each a
  // tap on the combo item's tile.
  void addCombo(std::int64_t id, const std::vector<std::pair<std::string, std::int64_t>>& taps) {
    const auto item = storeItem(fx_.root().services(), id);
    cart().addItem(item);
    for (const auto& [sectionId, menuItemId] : taps)
      for (const auto& section : *item->comboSections)
        if (section->id == sectionId)
          for (const auto& choice : *section->items)
            if (choice->menuItemId == menuItemId) {
              choice->menuItem = storeItem(fx_.root().services(), menuItemId);
              cart().addComboItem(*choice, *section);
            }
    cart().addToCart();
  }

  ShellFixture fx_{152};
};

QTEST_MAIN(ListModelsTest)
#include "list_models_test.moc"
