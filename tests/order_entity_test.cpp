#include "model/order_entity.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "coro_test.h"
#include "generated/json/base/json_convert.h"
#include "generated/json/order_entity_helper.h"
#include "model/left_menu_entity.h"
#include "model/tip_selection.h"
#include "record_families.h"
#include "route/kiosk_root.h"
#include "services/kiosk_origin.h"
#include "services/sp_util.h"
#include "test_clock.h"

namespace {

bool isNewId(const Json& id) {
  static const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
  return id.is_string() && hex32.match(QString::fromStdString(id.get<std::string>())).hasMatch();
}

const RecordFamilies& families() {
  static const RecordFamilies all = recordFamilies(OrderEntityFamily{});
  return all;
}

template <class T>
std::shared_ptr<T> parsed(const char* json) {
  auto record = std::make_shared<T>();
  record->fromJson(Json::parse(json));
  return record;
}

}  // namespace

class OrderEntityTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void cleanupTestCase();

  void kioskOrderGoldenJson();
  void writersReadBack_data();
  void writersReadBack();
  void newRecordsWrite_data();
  void newRecordsWrite();
  void newOrderWithoutSettingsHasEmptyTexts();
  void lineFromMenuItem();
  void promotionEntryLinksFirstMatch_data();
  void promotionEntryLinksFirstMatch();
  void comboModifierEntry_data();
  void comboModifierEntry();
  void comboLine();
  void nonDeletedDetails_data();
  void nonDeletedDetails();
  void registryMembership_data();
  void registryMembership();
  void buildsOrderByName();

 private:
  void loadSettings(const QString& file, const std::map<std::string, std::string>& values);

  QTemporaryDir dir_;
  TestClock clock_{QDateTime(QDate(2026, 3, 4), QTime(12, 0))};  // the root's
  std::optional<KioskRoot> root_;                                // on the settings file loaded last
};

void OrderEntityTest::loadSettings(const QString& file,
                                   const std::map<std::string, std::string>& values) {
  root_.reset();  // the old table goes before the new one loads
  KioskRoot::Options options;
  options.settingsFile = dir_.filePath(file);
  options.clock = &clock_;
  root_.emplace(options);
  QVERIFY(runTask(SpUtil::getInstance()));
  for (const auto& [key, value] : values) QVERIFY(SpUtil::putString(key, value).value_or(false));
}

void OrderEntityTest::initTestCase() {
  QVERIFY(dir_.isValid());
  loadSettings("settings.json", {{"companyId", "C1"}, {"branchId", "B7"}, {"terminalName", "K2"}});
}

void OrderEntityTest::cleanupTestCase() { root_.reset(); }

// A take-out order made on the kiosk with one line carrying a tax, a promotion and a combo item
// with a modifier, after the local server answered 57.
void OrderEntityTest::kioskOrderGoldenJson() {
  auto item = parsed<LeftmanuDatamanuItems>(
      R"({"id": 42, "nameList": [{"languageID": 2, "localName": "Hanbao"},)"
      R"( {"languageID": 1, "localName": "Burger"}], "defaultPrice": 8.5, "isOpenItem": false,)"
      R"( "isUsingDesignFee": true, "menuCategoryID": 4, "salesCategoryID": 6})");
  auto drink = parsed<LeftmanuDatamanuItems>(R"({"id": 43})");
  auto sauce = parsed<LeftmanuDataModificationGroupsModifierItems>(
      R"({"id": 77, "modifierGroupID": 8, "price": 1.5, "orderIndex": 3})");

  auto order = OrderEntity::origin(3, kioskOrigin(root_->kioskSettings(), clock_));
  auto line = OrderDetailsList::origin(order->id, order->orderTypeID, item, 12, order->companyID);
  auto tax = std::make_shared<OrderDetailsListTaxList>();
  tax->orderDetailsID = line->id;
  tax->taxID = 1;
  tax->name = "GST";
  tax->taxRate = 5.0;
  tax->amt = 0.43;
  line->taxList->push_back(tax);
  auto promotion = std::make_shared<OrderDetailsListPromotionList>(
      OrderDetailsListPromotionList::Args{.orderDetailsID = line->id, .promotionID = 9},
      std::vector<std::shared_ptr<LeftmanuDataPromotions>>{});
  line->promotionList->push_back(promotion);
  auto combo = std::make_shared<OrderDetailsListComboDetailList>(
      OrderDetailsListComboDetailList::Args{.comboSectionID = "s1",
                                            .menuItem = drink,
                                            .orderDetailsID = line->id,
                                            .orderIndex = 2,
                                            .qty = 1,
                                            .addedAt = clock_.now()});
  combo->variantNem = "Large";
  auto modifier = std::make_shared<ComboDetailListModifierList>(ComboDetailListModifierList::Args{
      .detailsID = combo->id, .menuItemQty = 1, .modifierItem = sauce, .qty = 2});
  combo->modifierList->push_back(modifier);
  line->comboDetailsList->push_back(combo);
  line->subtotalAmt = 8.5;
  line->taxAmt = 0.43;
  line->totalAmt = 8.93;
  order->detailsList->push_back(line);
  order->seqNum = "57";

  const std::vector<std::string> ids = {*order->id, *line->id, *promotion->id, *combo->id,
                                        *modifier->id};
  for (const auto& id : ids) QVERIFY2(isNewId(id), id.c_str());
  QCOMPARE(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());

  std::string text = order->toJson().dump();
  const char* names[] = {"ORDER", "LINE", "PROMO", "COMBO", "MOD"};
  for (std::size_t i = 0; i < ids.size(); ++i)
    for (auto at = text.find(ids[i]); at != std::string::npos; at = text.find(ids[i]))
      text.replace(at, ids[i].size(), names[i]);

  const std::string golden =
      R"({"id":"ORDER","companyID":"C1","branchID":"B7","orderTypeID":3,"numOfGuest":1,)"
      R"("createdBy":0,"customerID":null,"checkInTime":null,"toGoTime":null,"tipsPercentage":0.0,)"
      R"("serviceChargePercentage":0,"tipsAmt":0.0,"serviceChargeAmt":0.0,"deliveryFee":0.0,)"
      R"("orderStatus":1,"subtotalAmt":0.0,"totalAmt":0.0,"totalCost":0.0,"paidAmt":0.0,)"
      R"("changeAmt":0.0,"totalTaxAmt":0.0,"totalDiscountAmt":0.0,"orderDiscountAmt":0.0,)"
      R"("isCakeOrder":false,"pickupLocation":"B7","note":null,"terminal":"K2",)"
      R"("customerPhone":null,"customerEmail":null,"customerAddress":null,"customerName":null,)"
      R"("tableID":null,"tableName":null,"taxExempt":false,"seqNum":"57","orderNum":"57",)"
      R"("taxList":[],"discountList":[],"detailsList":[)"
      R"({"id":"LINE","name":"Burger","orderID":"ORDER","companyID":"C1","menuItemID":42,"seat":0,)"
      R"("addedBy":0,"comment":"","priceOverride":null,"price":8.5,"itemCost":0.0,"qty":1,)"
      R"("isOpenItem":false,"subtotalAmt":8.5,"totalAmt":8.93,"taxAmt":0.43,)"
      R"("totalDiscountAmt":0.0,"isCakeOrder":false,"isUsingDesignFee":true,"designFee":0.0,)"
      R"("menuCategoryId":4,"menuGroupId":12,"salesCategoryId":6,"weight":0,"status":0,)"
      R"("orderTypeID":3,)"
      R"("taxList":[{"orderDetailsID":"LINE","taxID":1,"name":"GST","taxRate":5.0,"amt":0.43}],)"
      R"("discountList":[],"modifierList":[],"variantList":[],)"
      R"("promotionList":[{"id":"PROMO","orderDetailsID":"LINE","promotionID":9,)"
      R"("description":null,"amt":0.0}],)"
      R"("comboDetailsList":[{"id":"COMBO","menuItemID":43,"orderDetailsID":"LINE",)"
      R"("comboSectionID":"s1","variantID":null,"qty":1,"note":null,"name":null,)"
      R"("variantName":"Large","menuItemName":null,"price":0.0,"priceOverride":null,)"
      R"("subtotalAmt":0.0,"taxAmt":0.0,"totalAmt":0.0,"totalTaxAmt":0.0,)"
      R"("addedTime":"2026-03-04 12:00:00.000","sendStatus":null,"taxList":[],)"
      R"("modifierList":[{"id":"MOD","detailsID":"COMBO","modifierItemID":77,"menuItemQty":1,)"
      R"("qty":2,"totalAmt":3.0,"orderIndex":3,"name":null,"modifierGroupID":8}]}]}]})";
  QCOMPARE(QString::fromStdString(text), QString::fromStdString(golden));
  QCOMPARE(order->toJson().size(), std::size_t(39));
  QCOMPARE(order->toJson()["detailsList"][0].size(), std::size_t(32));
  QCOMPARE(order->toJson()["detailsList"][0]["comboDetailsList"][0].size(), std::size_t(20));

  // The whole tree reads back to the same JSON, its nested lists through their own readers.
  const Json written = order->toJson();
  OrderEntity again;
  again.fromJson(written);
  QCOMPARE(QString::fromStdString(again.toJson().dump()), QString::fromStdString(written.dump()));
  QCOMPARE(*again.detailsList->at(0)->comboDetailsList->at(0)->variantNem, std::string("Large"));
}

// A record filled through every key is read from `input`; its writer gives `input` with `changed`
// applied, and reading that output again writes the same.
void OrderEntityTest::writersReadBack_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("changed");

  QTest::newRow("order: no customerEmail, orderNum is seqNum")
      << "OrderEntity"
      << R"({"id":"o","companyID":"c","branchID":"b","orderTypeID":5,"numOfGuest":2,"createdBy":9,
           "customerID":"cu","checkInTime":"t1","toGoTime":"t2","tipsPercentage":15.0,
           "serviceChargePercentage":3,"tipsAmt":1.5,"serviceChargeAmt":2.5,"deliveryFee":3.5,
           "orderStatus":2,"subtotalAmt":10.25,"totalAmt":11.75,"totalCost":1.25,"paidAmt":11.75,
           "changeAmt":0.5,"totalTaxAmt":0.75,"totalDiscountAmt":1.0,"orderDiscountAmt":0.25,
           "isCakeOrder":true,"pickupLocation":"p","note":"n","terminal":"k",
           "customerPhone":"555","customerEmail":"a@b.c","customerAddress":"ad",
           "customerName":"Ann Lee","tableID":"t","tableName":"T1","taxExempt":true,
           "seqNum":"57","orderNum":"99",
           "taxList":[{"orderID":"o","taxID":1,"name":"GST","taxRate":5.0,"amt":0.75}],
           "discountList":[],"detailsList":[]})"
      << R"({"customerEmail":null,"orderNum":"57"})";
  QTest::newRow("order tax")
      << "OrderTaxList"
      << R"({"orderID":"o","taxID":1,"name":"GST","taxRate":5.5,"amt":0.123})"
      << "{}";
  QTest::newRow("order discount")
      << "OrderDiscountList"
      << R"({"id":"d","orderID":"o","discountID":2,"discountBy":3,"name":"n","rate":10,
           "amt":1.5,"isAmtDiscount":true})"
      << "{}";
  QTest::newRow("line: integer priceOverride")
      << "OrderDetailsList"
      << R"({"id":"l","name":"Burger","orderID":"o","companyID":"c","menuItemID":42,"seat":1,
           "addedBy":2,"comment":"no onion","priceOverride":7,"price":8.5,"itemCost":1.25,
           "qty":3,"isOpenItem":true,"subtotalAmt":25.5,"totalAmt":26.78,"taxAmt":1.28,
           "totalDiscountAmt":0.5,"isCakeOrder":true,"isUsingDesignFee":true,"designFee":2.0,
           "menuCategoryId":4,"menuGroupId":12,"salesCategoryId":6,"weight":2,"status":2,
           "orderTypeID":5,
           "taxList":[{"orderDetailsID":"l","taxID":1,"name":"GST","taxRate":5.0,"amt":1.28}],
           "discountList":[],"modifierList":[],"variantList":[],"promotionList":[],
           "comboDetailsList":[]})"
      << "{}";
  QTest::newRow("line tax")
      << "OrderDetailsListTaxList"
      << R"({"orderDetailsID":"l","taxID":1,"name":"GST","taxRate":5.0,"amt":0.425})"
      << "{}";
  QTest::newRow("line discount")
      << "OrderDetailsListDiscountList"
      << R"({"id":"d","orderDetailsID":"l","discountID":2,"discountBy":3,"name":"n","rate":10,
           "amt":1.5,"isAmtDiscount":false})"
      << "{}";
  QTest::newRow("line modifier")
      << "OrderDetailsListModifierList"
      << R"({"id":"m","orderDetailsID":"l","modifierItemID":77,"menuItemQty":2,"qty":1,
           "totalAmt":1.5,"modifierGroupID":8})"
      << "{}";
  QTest::newRow("line variant") << "OrderDetailsListVariantList"
                                << R"({"orderDetailsID":"l","variantID":31})"
                                << "{}";
  QTest::newRow("line promotion")
      << "OrderDetailsListPromotionList"
      << R"({"id":"p","orderDetailsID":"l","promotionID":9,"description":"2 for 1","amt":4.25})"
      << "{}";
  QTest::newRow("combo line: variantName, real priceOverride")
      << "OrderDetailsListComboDetailList"
      << R"({"id":"c","menuItemID":43,"orderDetailsID":"l","comboSectionID":"s","variantID":31,
           "qty":2,"note":"n","name":"na","variantName":"Large","menuItemName":"Cola",
           "price":1.5,"priceOverride":1.25,"subtotalAmt":2.5,"taxAmt":0.13,"totalAmt":2.63,
           "totalTaxAmt":0.13,"addedTime":"2026-03-04 12:00:00.000","sendStatus":"s",
           "taxList":[{"detailsID":"c","taxID":1,"name":"GST","taxRate":5.0,"amt":0.13}],
           "modifierList":[{"id":"m","detailsID":"c","modifierItemID":77,"menuItemQty":2,"qty":1,
           "totalAmt":1.5,"orderIndex":3,"name":"x","modifierGroupID":8}]})"
      << "{}";
  QTest::newRow("combo tax")
      << "ComboDetailListTaxList"
      << R"({"detailsID":"c","taxID":1,"name":"GST","taxRate":5.0,"amt":0.13})"
      << "{}";
  QTest::newRow("combo modifier")
      << "ComboDetailListModifierList"
      << R"({"id":"m","detailsID":"c","modifierItemID":77,"menuItemQty":2,"qty":1,"totalAmt":1.5,
           "orderIndex":3,"name":"x","modifierGroupID":8})"
      << "{}";
}

void OrderEntityTest::writersReadBack() {
  QFETCH(QString, type);
  QFETCH(QString, input);
  QFETCH(QString, changed);
  const RecordFamily& f = families().at(type);
  const Json in = Json::parse(input.toStdString());
  Json expected = in;
  const Json changes = Json::parse(changed.toStdString());
  for (const auto& [key, value] : changes.items()) expected[key] = value;

  const Json written = f.readWrite(in);
  QCOMPARE(QString::fromStdString(written.dump()), QString::fromStdString(expected.dump()));
  QCOMPARE(QString::fromStdString(f.readWrite(written).dump()),
           QString::fromStdString(written.dump()));
}

// What each record's constructor without arguments writes ("ID" stands for a new id).
void OrderEntityTest::newRecordsWrite_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("expected");
  QTest::newRow("order")
      << "OrderEntity"
      << R"({"id":null,"companyID":null,"branchID":null,"orderTypeID":null,"numOfGuest":1,)"
         R"("createdBy":null,"customerID":null,"checkInTime":null,"toGoTime":null,)"
         R"("tipsPercentage":0.0,"serviceChargePercentage":0,"tipsAmt":0.0,"serviceChargeAmt":0.0,)"
         R"("deliveryFee":0.0,"orderStatus":null,"subtotalAmt":0.0,"totalAmt":0.0,"totalCost":0.0,)"
         R"("paidAmt":null,"changeAmt":0.0,"totalTaxAmt":0.0,"totalDiscountAmt":0.0,)"
         R"("orderDiscountAmt":0.0,"isCakeOrder":false,"pickupLocation":null,"note":null,)"
         R"("terminal":null,"customerPhone":null,"customerEmail":null,"customerAddress":null,)"
         R"("customerName":null,"tableID":null,"tableName":null,"taxExempt":false,"seqNum":"0",)"
         R"("orderNum":"0"})";
  QTest::newRow("line")
      << "OrderDetailsList"
      << R"({"id":null,"name":null,"orderID":null,"companyID":null,"menuItemID":null,"seat":0,)"
         R"("addedBy":null,"comment":null,"priceOverride":null,"price":null,"itemCost":0.0,)"
         R"("qty":null,"isOpenItem":false,"subtotalAmt":null,"totalAmt":null,"taxAmt":null,)"
         R"("totalDiscountAmt":0.0,"isCakeOrder":false,"isUsingDesignFee":false,"designFee":0.0,)"
         R"("menuCategoryId":null,"menuGroupId":null,"salesCategoryId":null,"weight":0,)"
         R"("status":0,"orderTypeID":null})";
  QTest::newRow("promotion entry")
      << "OrderDetailsListPromotionList"
      << R"({"id":"ID","orderDetailsID":null,"promotionID":null,"description":null,"amt":0.0})";
  QTest::newRow("combo modifier entry")
      << "ComboDetailListModifierList"
      << R"({"id":"ID","detailsID":null,"modifierItemID":null,"menuItemQty":null,"qty":null,)"
         R"("totalAmt":null,"orderIndex":null,"name":null,"modifierGroupID":null})";
  QTest::newRow("combo line")
      << "OrderDetailsListComboDetailList"
      << R"({"id":"ID","menuItemID":null,"orderDetailsID":null,"comboSectionID":null,)"
         R"("variantID":null,"qty":null,"note":null,"name":null,"variantName":null,)"
         R"("menuItemName":null,"price":0.0,"priceOverride":null,"subtotalAmt":0.0,"taxAmt":0.0,)"
         R"("totalAmt":0.0,"totalTaxAmt":0.0,"addedTime":null,)"
         R"("sendStatus":null,"taxList":[],"modifierList":[]})";
  QTest::newRow("line modifier entry: no id")
      << "OrderDetailsListModifierList"
      << R"({"id":null,"orderDetailsID":null,"modifierItemID":null,"menuItemQty":null,"qty":null,)"
         R"("totalAmt":null,"modifierGroupID":null})";
}

void OrderEntityTest::newRecordsWrite() {
  QFETCH(QString, type);
  QFETCH(QString, expected);
  const RecordFamily& f = families().at(type);
  Json written = f.writeNew();
  if (written["id"].is_string()) {
    QVERIFY(isNewId(written["id"]));
    QVERIFY(f.writeNew()["id"] != written["id"]);
    written["id"] = "ID";
  }
  QCOMPARE(QString::fromStdString(written.dump()), expected);
}

void OrderEntityTest::newOrderWithoutSettingsHasEmptyTexts() {
  loadSettings("empty.json", {});
  auto order = OrderEntity::origin(5, kioskOrigin(root_->kioskSettings(), clock_));
  const Json json = order->toJson();
  for (const char* key : {"companyID", "branchID", "pickupLocation", "terminal"})
    QCOMPARE(dumped(json[key]), QStringLiteral(R"("")"));
  QCOMPARE(dumped(json["orderTypeID"]), QStringLiteral("5"));
  auto line = OrderDetailsList::origin(order->id, order->orderTypeID, nullptr, 1, order->companyID);
  QCOMPARE(dumped(line->toJson()["companyID"]), QStringLiteral(R"("")"));
  loadSettings("settings.json", {});
  QCOMPARE(dumped(OrderEntity::origin(3, kioskOrigin(root_->kioskSettings(), clock_))
                      ->toJson()["terminal"]),
           QStringLiteral(R"("K2")"));
}

void OrderEntityTest::lineFromMenuItem() {
  // No English name: the line has none; the keyless menuItem is kept and never written.
  auto item = parsed<LeftmanuDatamanuItems>(
      R"({"id": 5, "nameList": [{"languageID": 2, "localName": "x"}], "defaultPrice": 2})");
  auto line = OrderDetailsList::origin("o", 3, item, 7,
                                       kioskOrigin(root_->kioskSettings(), clock_).companyId);
  QVERIFY(!line->name);
  QCOMPARE(*line->price, 2.0);
  QCOMPARE(line->menuItem, item);
  QCOMPARE(line->toJson().size(), std::size_t(32));

  // Without a menu item only the item's fields stay absent.
  auto bare = OrderDetailsList::origin("o", 3, nullptr, 7,
                                       kioskOrigin(root_->kioskSettings(), clock_).companyId);
  QVERIFY(isNewId(*bare->id));
  QVERIFY(*bare->id != *line->id);
  QVERIFY(!bare->menuItemID && !bare->price && !bare->name);
  QCOMPARE(*bare->qty, 1);
  QCOMPARE(*bare->status, 0);

  // The empty tip selection, as the cart starts with it.
  const TipSelection tip;
  QVERIFY(!tip.percentage && !tip.amount);
  QCOMPARE(tip.index, -1);
}

void OrderEntityTest::promotionEntryLinksFirstMatch_data() {
  QTest::addColumn<int>("promotionID");  // -1: not given
  QTest::addColumn<int>("linked");       // index in the store's list, -1: none
  QTest::newRow("first of two with the id") << 7 << 2;
  QTest::newRow("only one with the id") << 5 << 1;
  QTest::newRow("unknown id") << 9 << -1;
  QTest::newRow("no id") << -1 << -1;
}

void OrderEntityTest::promotionEntryLinksFirstMatch() {
  QFETCH(int, promotionID);
  QFETCH(int, linked);
  const std::vector<std::shared_ptr<LeftmanuDataPromotions>> store = {
      nullptr, parsed<LeftmanuDataPromotions>(R"({"id": 5})"),
      parsed<LeftmanuDataPromotions>(R"({"id": 7})"),
      parsed<LeftmanuDataPromotions>(R"({"id": 7})")};
  OrderDetailsListPromotionList::Args args{.orderDetailsID = "l1"};
  if (promotionID >= 0) args.promotionID = promotionID;
  const OrderDetailsListPromotionList entry(args, store);
  QCOMPARE(entry.promotion, linked < 0 ? nullptr : store[std::size_t(linked)]);
  QCOMPARE(*entry.amt, 0.0);
  QVERIFY(!entry.description);
  QCOMPARE(*entry.orderDetailsID, std::string("l1"));
  QVERIFY(isNewId(*entry.id));
}

void OrderEntityTest::comboModifierEntry_data() {
  QTest::addColumn<QString>("item");  // empty: none
  QTest::addColumn<int>("qty");
  QTest::addColumn<QString>("expected");
  QTest::newRow("2 x 1.5")
      << R"({"id": 77, "price": 1.5, "orderIndex": 3, "modifierGroupID": 8})" << 2
      << R"({"detailsID":"c1","modifierItemID":77,"menuItemQty":4,"qty":2,"totalAmt":3.0,)"
         R"("orderIndex":3,"name":null,"modifierGroupID":8})";
  QTest::newRow("no modifier item")
      << "" << 2
      << R"({"detailsID":"c1","modifierItemID":null,"menuItemQty":4,"qty":2,"totalAmt":null,)"
         R"("orderIndex":null,"name":null,"modifierGroupID":null})";
  QTest::newRow("modifier item without price")
      << R"({"id": 78, "orderIndex": 1, "modifierGroupID": 8})" << 2
      << R"({"detailsID":"c1","modifierItemID":78,"menuItemQty":4,"qty":2,"totalAmt":0.0,)"
         R"("orderIndex":1,"name":null,"modifierGroupID":8})";
}

void OrderEntityTest::comboModifierEntry() {
  QFETCH(QString, item);
  QFETCH(int, qty);
  QFETCH(QString, expected);
  std::shared_ptr<LeftmanuDataModificationGroupsModifierItems> modifierItem;
  if (!item.isEmpty())
    modifierItem = parsed<LeftmanuDataModificationGroupsModifierItems>(item.toStdString().c_str());
  const ComboDetailListModifierList entry(
      {.detailsID = "c1", .menuItemQty = 4, .modifierItem = modifierItem, .qty = qty});
  Json written = entry.toJson();
  QVERIFY(isNewId(written["id"]));
  written.erase("id");
  QCOMPARE(QString::fromStdString(written.dump()), expected);
  QCOMPARE(entry.modifierItem, modifierItem);
}

void OrderEntityTest::comboLine() {
  auto drink = parsed<LeftmanuDatamanuItems>(R"({"id": 43})");
  clock_.setNow(QDateTime(QDate(2026, 3, 4), QTime(12, 34, 56, 789)));
  const OrderDetailsListComboDetailList combo({.comboSectionID = "s1",
                                               .menuItem = drink,
                                               .orderDetailsID = "l1",
                                               .orderIndex = 2,
                                               .price = 2.25,
                                               .qty = 3,
                                               .addedAt = clock_.now()});
  clock_.setNow(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
  QCOMPARE(*combo.menuItemID, 43);
  QCOMPARE(*combo.price, 2.25);
  QCOMPARE(*combo.qty, 3);
  QCOMPARE(*combo.orderIndex, 2);
  QCOMPARE(combo.menuItem, drink);
  QCOMPARE(*combo.addedTime, std::string("2026-03-04 12:34:56.789"));
  const Json written = combo.toJson();
  QVERIFY(!written.contains("orderIndex") && !written.contains("menuItem"));

  const OrderDetailsListComboDetailList bare({.orderDetailsID = "l1"});
  QVERIFY(!bare.menuItemID);
  QCOMPARE(*bare.price, 0.0);
  QVERIFY(*bare.id != *combo.id);
}

// Lines as "qty/status" ("-" absent); the expected indices of the lines that count.
void OrderEntityTest::nonDeletedDetails_data() {
  QTest::addColumn<QString>("lines");
  QTest::addColumn<QString>("expected");
  QTest::newRow("counting statuses") << "1/0 1/1 1/2 2/-"
                                     << "0 1 2 3";
  QTest::newRow("deleted statuses") << "1/3 5/4"
                                    << "";
  QTest::newRow("no quantity") << "0/0 -1/0 -/0"
                               << "";
  QTest::newRow("mixed keeps order") << "2/0 1/3 0/1 5/2 1/4 3/-"
                                     << "0 3 5";
  QTest::newRow("no lines") << ""
                            << "";
}

void OrderEntityTest::nonDeletedDetails() {
  QFETCH(QString, lines);
  QFETCH(QString, expected);
  OrderEntity order;
  QVERIFY(order.getNonDeletedDetails().empty());  // no list at all
  order.detailsList.emplace();
  for (const QString& shape : lines.split(' ', Qt::SkipEmptyParts)) {
    auto line = std::make_shared<OrderDetailsList>();
    const QStringList parts = shape.split('/');
    line->qty = parts[0] == "-" ? rec::Int() : rec::Int(parts[0].toLongLong());
    line->status = parts[1] == "-" ? rec::Int() : rec::Int(parts[1].toLongLong());
    order.detailsList->push_back(line);
  }
  QStringList got;
  for (const auto& line : order.getNonDeletedDetails()) {
    const auto& all = *order.detailsList;
    got << QString::number(std::find(all.begin(), all.end(), line) - all.begin());
  }
  QCOMPARE(got.join(' '), expected);
}

void OrderEntityTest::registryMembership_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("byName");
  for (const auto& [name, f] : families()) {
    const bool readerOnly = name == "OrderDetailsListComboDetailList" ||
                            name == "ComboDetailListTaxList" ||
                            name == "ComboDetailListModifierList";
    QTest::newRow(name.toUtf8().constData()) << name << !readerOnly;
  }
  QTest::newRow("lower-case first letter") << "orderEntity" << false;
  QTest::newRow("list name") << "List<OrderEntity>" << false;
}

void OrderEntityTest::registryMembership() {
  QFETCH(QString, name);
  QFETCH(bool, byName);
  const std::string text = name.toStdString();
  auto built = JsonConvert::nameTable().fromJsonSingle(text, Json::object());
  QCOMPARE(bool(built), byName);
  const auto entries = orderEntityNameEntries();
  QCOMPARE(
      std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == text; }),
      byName ? 1 : 0);
  QCOMPARE(entries.size(), std::size_t(9));
}

void OrderEntityTest::buildsOrderByName() {
  // Built by name, the order starts from its constructor, then the reader skips customerEmail
  // and orderNum.
  auto order = JsonConvert::fromJsonAsT<OrderEntity>(Json::parse(
      R"({"seqNum": "5", "orderNum": "6", "customerEmail": "e@x", "detailsList": [{"qty": 2}]})"));
  QVERIFY(order);
  QCOMPARE(*order->seqNum, std::string("5"));
  QVERIFY(!order->customerEmail);
  QCOMPARE(*order->numOfGuest, 1);
  QCOMPARE(*order->detailsList->at(0)->qty, 2);
  QCOMPARE(*order->detailsList->at(0)->status, 0);  // the line's constructor ran

  auto lines = JsonConvert::fromJsonAsT<std::vector<rec::Ptr<OrderDetailsList>>>(
      Json::parse(R"([{"id": "a"}, {"id": "b"}])"));
  QVERIFY(lines);
  QCOMPARE(lines->size(), std::size_t(2));
  QCOMPARE(*lines->at(1)->id, std::string("b"));
  QVERIFY(!JsonConvert::fromJsonAsT<OrderDetailsListComboDetailList>(Json::object()));
  QVERIFY_THROWS_EXCEPTION(JsonReadError, JsonConvert::fromJsonAsT<OrderEntity>(Json::array()));
  QVERIFY_THROWS_EXCEPTION(JsonReadError, JsonConvert::fromJsonAsT<OrderEntity>(
                                              Json::parse(R"({"detailsList": [{"qty": "2"}]})")));
}

QTEST_GUILESS_MAIN(OrderEntityTest)
#include "order_entity_test.moc"
