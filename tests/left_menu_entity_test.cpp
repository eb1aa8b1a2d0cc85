#include "model/left_menu_entity.h"

#include <QTest>
#include <functional>
#include <map>

#include "generated/json/base/json_convert.h"
#include "generated/json/left_menu_entity_helper.h"
#include "record_families.h"
#include "sample_store.h"

namespace {

const RecordFamilies& storeFamilies() {
  static const RecordFamilies all = recordFamilies(LeftMenuEntityFamily{});
  return all;
}

// Every object of out has the keys of the matching object of in, in the same order, but for
// keys that are null or missing in in and null or left out in out; lists written empty are not
// followed further.
void compareShape(const Json& in, const Json& out, const std::string& path,
                  std::vector<std::string>& problems) {
  if (in.is_object()) {
    if (!out.is_object()) return problems.push_back(path + ": not an object");
    std::vector<std::string> expected, written;
    for (const auto& [k, v] : in.items())
      if (!v.is_null() || out.contains(k)) expected.push_back(k);
    for (const auto& [k, v] : out.items())
      if (in.contains(k) || !v.is_null()) written.push_back(k);
    if (expected != written) return problems.push_back(path + ": keys differ");
    for (const auto& [k, v] : out.items())
      if (in.contains(k)) compareShape(in[k], v, path + "/" + k, problems);
  } else if (in.is_array()) {
    if (!out.is_array()) return problems.push_back(path + ": not an array");
    if (out.empty()) return;
    if (in.size() != out.size()) return problems.push_back(path + ": sizes differ");
    for (std::size_t i = 0; i < in.size(); ++i)
      compareShape(in[i], out[i], path + "/" + std::to_string(i), problems);
  } else if (in != out) {
    problems.push_back(path + ": " + in.dump() + " became " + out.dump());
  }
}

std::shared_ptr<LeftMenuData> read(const QString& text) {
  return JsonConvert::fromJsonAsT<LeftMenuData>(Json::parse(text.toStdString()));
}

}  // namespace

class LeftMenuEntityTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void sampleStoreRoundTripsInKeyOrder();
  void writesAsGolden_data();
  void writesAsGolden();
  void convertsByKind_data();
  void convertsByKind();
  void wrongKindFailsTheDownload_data();
  void wrongKindFailsTheDownload();
  void failedReadingLeavesThePreviousTree();
  void openingDays();
  void promotionLinkKeepsOnlyItsId();
  void recordsOutsideTheReaderTable();
  void storedBranchCopy();
  void nameTableMembership_data();
  void nameTableMembership();
  void buildsByName();
};

void LeftMenuEntityTest::sampleStoreRoundTripsInKeyOrder() {
  const Json sample = sampleStore();
  auto data = JsonConvert::fromJsonAsT<LeftMenuData>(sample);
  QVERIFY(data);
  const Json written = data->toJson();
  std::vector<std::string> problems;
  compareShape(sample, written, "", problems);
  QVERIFY2(problems.empty(), problems.empty() ? "" : problems.front().c_str());

  // Written again from its own output, the tree gives the same JSON.
  auto again = JsonConvert::fromJsonAsT<LeftMenuData>(written);
  QCOMPARE(QString::fromStdString(again->toJson().dump()), QString::fromStdString(written.dump()));
}

void LeftMenuEntityTest::writesAsGolden_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("written");
  QTest::newRow("scalars as null, no lists")
      << "LeftmanuDataVariantGroups"
      << R"({"id": 3})"
      << R"({"id":3,"parentId":null,"branchId":null,"companyID":null,"isEnabled":null,)"
         R"("isDeleted":null,"icon":null,"unicode":null,"isParent":null,"isActive":null,)"
         R"("orderIndex":null})";
  QTest::newRow("combo section with items")
      << "ComboSection"
      << R"({"items": [{"sectionId": "7", "menuItemId": 101, "price": 1, "prices": []}],)"
         R"( "id": "7", "orderIndex": 2})"
      << R"({"id":"7","menuItemId":null,"sectionName":null,"sectionDescription":null,)"
         R"("minSelections":null,"maxSelections":null,"allowSameOption":null,"orderIndex":2,)"
         R"("items":[{"sectionId":"7","menuItemId":101,"orderIndex":null,"price":1.0,)"
         R"("prices":[]}]})";
  QTest::newRow("combo item without prices")
      << "ComboItem"
      << R"({"sectionId": "s", "price": 0})"
      << R"({"sectionId":"s","menuItemId":null,"orderIndex":null,"price":0.0})";
  QTest::newRow("combo item price")
      << "ComboItemPrice"
      << R"({"variantName": "Large", "variantId": 12, "price": 1})"
      << R"({"menuItemId":null,"sectionId":null,"variantName":"Large","variantId":12,)"
         R"("price":1.0,"enabled":null,"orderIndex":null})";
  QTest::newRow("tip amounts before percentages")
      << "LeftMenuDataTipsSetting"
      << R"({"tip1Perc": 15, "tip1Amt": 1, "tipsThreshold": 10})"
      << R"({"id":null,"branchId":null,"companyId":null,"gratutityCondition":null,)"
         R"("gratutityPercentage":null,"isTipBeforeTax":null,"tip1Amt":1.0,"tip2Amt":null,)"
         R"("tip3Amt":null,"tip4Amt":null,"tip1Perc":15.0,"tip2Perc":null,"tip3Perc":null,)"
         R"("tip4Perc":null,"tipsThreshold":10.0})";
  QTest::newRow("kiosk setting without images writes null")
      << "LeftMenuDataQuillFernSetting"
      << R"({"showStayToGo": true})"
      << R"({"companyID":null,"imageID":null,"showStayToGo":true,"enableRewards":null,)"
         R"("acceptCashPmt":null,"acceptCitconPmt":null,"receiptAfterPay":null,)"
         R"("displayCustomerName":null,"kioskADImagesList":null})";
  QTest::newRow("kiosk setting with images")
      << "LeftMenuDataQuillFernSetting"
      << R"({"kioskADImagesList": [{"url": "u", "type": 1}]})"
      << R"({"companyID":null,"imageID":null,"showStayToGo":null,"enableRewards":null,)"
         R"("acceptCashPmt":null,"acceptCitconPmt":null,"receiptAfterPay":null,)"
         R"("displayCustomerName":null,"kioskADImagesList":[{"id":null,"companyID":null,)"
         R"("uid":null,"url":"u","name":null,"status":null,"message":null,"oriImageName":null,)"
         R"("type":1}]})";
  QTest::newRow("branch writes opening days and images empty")
      << "LeftmanuDataBranches"
      << R"({"id": 7, "openDays": [{"start": "2024-01-01 09:00", "end": "2024-01-01 22:00",)"
         R"( "isEnabled": true}], "adImages": [1]})"
      << R"({"id":"7","companyID":null,"name":null,"street":null,"city":null,"state":null,)"
         R"("country":null,"zip":null,"website":null,"email":null,"phone":null,"fax":null,)"
         R"("imageID":null,"status":null,"isParent":null,"isDeleted":null,)"
         R"("doAutoCloseout":null,"autoCloseOutTime":null,"openDays":[],"adImages":[]})";
  QTest::newRow("modifier-group link")
      << "ItemModifierGroup"
      << R"({"modifierGroupID": 4})"
      << R"({"menuItemID":null,"modifierGroupID":4,"orderIndex":null})";
  QTest::newRow("tax link keeps the download's tax")
      << "LeftmanuDatamanuItemsTaxes"
      << R"({"taxId": 1, "tax": {"rate": 8}})"
      << R"({"menuItemId":null,"taxId":1,"parentMenuItemId":null,"parentTaxId":null,)"
         R"("tax":{"rate":8}})";
  QTest::newRow("keyless menu item of a variant-group link")
      << "LeftmanuDatamanuItemsVariantGroups"
      << R"({"menuItem": {"id": 1}})"
      << R"({"menuItemID":null,"variantGroupID":null,"orderIndex":null,)"
         R"("parentMenuItemId":null,"parentVariantGroupId":null,"menuItem":{},)"
         R"("variantGroup":null})";
  QTest::newRow("item links written as empty lists")
      << "LeftmanuDatamanuItems"
      << R"({"modifierGroups": [{"modifierGroupID": 4}], "printers": [1, 2],)"
         R"( "promotionList": [{"promotionID": 7}], "comboSections": []})"
      << R"("isFullScreenModifiers":null,"modifierGroups":[],"printers":[],)"
         R"("promotionList":[],"comboSections":[]})";
  QTest::newRow("promotion dates and value lists")
      << "LeftmanuDataPromotions"
      << R"({"id": 1, "startDate": "2024-01-25", "menuItems": [3]})"
      << R"({"id":1,"companyID":null,"type":null,"startDate":"2024-01-25","endDate":null,)"
         R"("isSchedule":null,"buyAmt":null,"getAmt":null,"isDollar":null,"pValue":null,)"
         R"("isDeleted":null,"description":null,"menuItems":[]})";
  QTest::newRow("images alike")
      << "LeftmanuDataImages"
      << R"({"id": 9, "imageUrl": "a\\b.png"})"
      << R"({"id":9,"imageUrl":"a\\b.png","imageName":null,"oriImageName":null,)"
         R"("companyID":null,"type":null})";
  QTest::newRow("item image alike")
      << "LeftMenuDataMenuItemsImage"
      << R"({"id": 9, "imageUrl": "a\\b.png"})"
      << R"({"id":9,"imageUrl":"a\\b.png","imageName":null,"oriImageName":null,)"
         R"("companyID":null,"type":null})";
  QTest::newRow("root ignores unknown keys, compositions empty")
      << "LeftMenuData"
      << R"({"compositions": [1], "unknown": 5, "printers": null})"
      << R"({"compositions":[]})";
}

void LeftMenuEntityTest::writesAsGolden() {
  QFETCH(QString, type);
  QFETCH(QString, input);
  QFETCH(QString, written);
  const QString out = QString::fromStdString(
      storeFamilies().at(type).readWrite(Json::parse(input.toStdString())).dump());
  if (written.startsWith('{'))
    QCOMPARE(out, written);
  else
    QVERIFY2(out.endsWith(written), qPrintable(out));
}

void LeftMenuEntityTest::convertsByKind_data() {
  QTest::addColumn<QString>("download");
  QTest::addColumn<QString>("pointer");
  QTest::addColumn<QString>("written");
  QTest::newRow("integer truncates") << R"({"menuItems": [{"orderIndex": 2.9}]})"
                                     << "/menuItems/0/orderIndex"
                                     << "2";
  QTest::newRow("text from number") << R"({"menuItems": [{"companyID": 105}]})"
                                    << "/menuItems/0/companyID"
                                    << R"("105")";
  QTest::newRow("real from integer") << R"({"menuItems": [{"defaultPrice": 5}]})"
                                     << "/menuItems/0/defaultPrice"
                                     << "5.0";
  QTest::newRow("null as missing") << R"({"menuItems": [{"id": null}]})"
                                   << "/menuItems/0/id"
                                   << "null";
  QTest::newRow("combo item index truncates")
      << R"({"menuItems": [{"comboSections": [{"items": [{"orderIndex": 2.9}]}]}]})"
      << "/menuItems/0/comboSections/0/items/0/orderIndex"
      << "2";
  QTest::newRow("variant name from number")
      << R"({"variantGroups": [{"variantList": [{"nameList": [{"fullName": 12}]}]}]})"
      << "/variantGroups/0/variantList/0/nameList/0/fullName"
      << R"("12")";
  QTest::newRow("variant ids from number")
      << R"({"menuItems": [{"priceList": [{"variantIds": 12}]}]})"
      << "/menuItems/0/priceList/0/variantIds"
      << R"("12")";
  QTest::newRow("company image id truncates") << R"({"company": {"imageID": 12.9}})"
                                              << "/company/imageID"
                                              << "12";
  QTest::newRow("branch id from number") << R"({"branches": [{"id": 7}]})"
                                         << "/branches/0/id"
                                         << R"("7")";
  QTest::newRow("boolean card types") << R"({"posDisplaySetting": {"creditCardTypes": true}})"
                                      << "/posDisplaySetting/creditCardTypes"
                                      << "true";
  QTest::newRow("untyped kept") << R"({"promotions": [{"dayList": [{"startTime": [1, "a"]}]}]})"
                                << "/promotions/0/dayList/0/startTime"
                                << R"([1,"a"])";
  QTest::newRow("display format left out when absent")
      << R"({"posDisplaySetting": {"orderDetailDisplayFormats": [{"orderTypeId": 3}]}})"
      << "/posDisplaySetting/orderDetailDisplayFormats/0"
      << R"({"orderDetailDisplayFormatId":null,"posDisplaySettingId":null,"orderTypeId":3})";
}

void LeftMenuEntityTest::convertsByKind() {
  QFETCH(QString, download);
  QFETCH(QString, pointer);
  QFETCH(QString, written);
  const Json out = read(download)->toJson();
  QCOMPARE(QString::fromStdString(out.at(Json::json_pointer(pointer.toStdString())).dump()),
           written);
}

void LeftMenuEntityTest::wrongKindFailsTheDownload_data() {
  QTest::addColumn<QString>("download");
  QTest::addColumn<QString>("record");
  QTest::addColumn<QString>("key");
  QTest::newRow("integer from text") << R"({"menuItems": [{"orderIndex": "2"}]})"
                                     << "LeftmanuDatamanuItems"
                                     << "orderIndex";
  QTest::newRow("boolean from text") << R"({"menuItems": [{"active": "true"}]})"
                                     << "LeftmanuDatamanuItems"
                                     << "active";
  QTest::newRow("combo section id number") << R"({"menuItems": [{"comboSections": [{"id": 7}]}]})"
                                           << "ComboSection"
                                           << "id";
  QTest::newRow("combo section index 2.0")
      << R"({"menuItems": [{"comboSections": [{"orderIndex": 2.0}]}]})"
      << "ComboSection"
      << "orderIndex";
  QTest::newRow("combo item section number")
      << R"({"menuItems": [{"comboSections": [{"items": [{"sectionId": 7}]}]}]})"
      << "ComboItem"
      << "sectionId";
  QTest::newRow("combo size label number")
      << R"({"menuItems": [{"comboSections": [{"items": [{"prices": [{"variantName": 12}]}]}]}]})"
      << "ComboItemPrice"
      << "variantName";
  QTest::newRow("modifier link 4.0")
      << R"({"menuItems": [{"modifierGroups": [{"modifierGroupID": 4.0}]}]})"
      << "ItemModifierGroup"
      << "modifierGroupID";
  QTest::newRow("promotion link item id text")
      << R"({"menuItems": [{"promotionList": [{"promotionID": 7, "menuItemID": "3"}]}]})"
      << "ItemPromotionList"
      << "menuItemID";
  QTest::newRow("promotion date number") << R"({"promotions": [{"startDate": 20240125}]})"
                                         << "LeftmanuDataPromotions"
                                         << "startDate";
  QTest::newRow("tip amount text") << R"({"tipsSetting": {"tip1Amt": "1"}})"
                                   << "LeftMenuDataTipsSetting"
                                   << "tip1Amt";
  QTest::newRow("ad image url number")
      << R"({"quillFernSetting": {"kioskADImagesList": [{"url": 5}]}})"
      << "KioskAdImageList"
      << "url";
  QTest::newRow("branch status text") << R"({"branches": [{"status": "1"}]})"
                                      << "LeftmanuDataBranches"
                                      << "status";
  QTest::newRow("opening day without date")
      << R"({"branches": [{"openDays": [{"start": "09:00:00", "end": "22:00:00"}]}]})"
      << "OpenDays"
      << "start";
  QTest::newRow("opening day without start")
      << R"({"branches": [{"openDays": [{"end": "2024-01-01T22:00:00"}]}]})"
      << "OpenDays"
      << "start";
  QTest::newRow("opening day impossible end")
      << R"({"branches": [{"openDays": [{"start": "2024-01-01", "end": "2024-13-01"}]}]})"
      << "OpenDays"
      << "end";
  QTest::newRow("opening day start number")
      << R"({"branches": [{"openDays": [{"start": 20240101, "end": "2024-01-01"}]}]})"
      << "OpenDays"
      << "start";
  QTest::newRow("opening day day fraction")
      << R"({"branches": [{"openDays": [{"day": 1.5, "start": "2024-01-01", "end": "2024-01-01"}]}]})"
      << "OpenDays"
      << "day";
  QTest::newRow("opening day branch number")
      << R"({"branches": [{"openDays": [{"branchId": 1, "start": "2024-01-01", "end": "2024-01-01"}]}]})"
      << "OpenDays"
      << "branchId";
  QTest::newRow("opening days not a list") << R"({"branches": [{"openDays": {}}]})"
                                           << "LeftmanuDataBranches"
                                           << "openDays";
  QTest::newRow("company not an object") << R"({"company": []})"
                                         << "LeftMenuData"
                                         << "company";
  QTest::newRow("tips setting text") << R"({"tipsSetting": "x"})"
                                     << "LeftMenuData"
                                     << "tipsSetting";
  QTest::newRow("kiosk setting number") << R"({"quillFernSetting": 1})"
                                        << "LeftMenuData"
                                        << "quillFernSetting";
  QTest::newRow("card types array") << R"({"posDisplaySetting": {"creditCardTypes": []}})"
                                    << "LeftMenuDataPosDisplaySetting"
                                    << "creditCardTypes";
  QTest::newRow("font size text") << R"({"posDisplaySetting": {"displayFontSize": "14"}})"
                                  << "LeftMenuDataPosDisplaySetting"
                                  << "displayFontSize";
  QTest::newRow("list element not an object") << R"({"variantGroups": [{"variantList": [1]}]})"
                                              << "LeftmanuDataVariantGroups"
                                              << "variantList";
  const QString deep = QString("[").repeated(20000) + QString("]").repeated(20000);
  QTest::newRow("untyped nested too deeply")
      << QString(R"({"menuItems": [{"description": %1}]})").arg(deep) << "LeftmanuDatamanuItems"
      << "description";
  QTest::newRow("text from a list nested too deeply")
      << QString(R"({"menuItems": [{"companyID": %1}]})").arg(deep) << "LeftmanuDatamanuItems"
      << "companyID";
  QTest::newRow("value list nested too deeply")
      << QString(R"({"compositions": %1})").arg(deep) << "LeftMenuData"
      << "compositions";
  QTest::newRow("root array") << "[]"
                              << "LeftMenuData"
                              << "";
  QTest::newRow("root text") << R"("menu")"
                             << "LeftMenuData"
                             << "";
}

void LeftMenuEntityTest::wrongKindFailsTheDownload() {
  QFETCH(QString, download);
  QFETCH(QString, record);
  QFETCH(QString, key);
  try {
    read(download);
    QFAIL("reading should fail");
  } catch (const JsonReadError& e) {
    QCOMPARE(QString::fromStdString(e.recordType()), record);
    QCOMPARE(QString::fromStdString(e.key()), key);
  }
}

void LeftMenuEntityTest::failedReadingLeavesThePreviousTree() {
  auto tree = JsonConvert::fromJsonAsT<LeftMenuData>(sampleStore());
  const std::string before = tree->toJson().dump();
  Json broken = sampleStore();
  broken["promotions"][2]["endDate"] = 20301231;
  try {
    tree = JsonConvert::fromJsonAsT<LeftMenuData>(broken);
    QFAIL("reading should fail");
  } catch (const JsonReadError& e) {
    QCOMPARE(e.key(), std::string("endDate"));
  }
  QCOMPARE(tree->toJson().dump(), before);
}

void LeftMenuEntityTest::openingDays() {
  auto data = JsonConvert::fromJsonAsT<LeftMenuData>(sampleStore());
  const auto& days = data->branches->at(0)->openDays;
  QVERIFY(days);
  QCOMPARE(days->size(), std::size_t(7));
  QCOMPARE(days->at(0)->isEnabled, std::optional<bool>(true));
  QCOMPARE(days->at(6)->isEnabled, std::optional<bool>(false));
  QVERIFY(!data->branches->at(1)->openDays);
  QVERIFY(!data->branches->at(1)->toJson().contains("openDays"));

  // A date with a time and zone passes, and isEnabled may be missing.
  LeftmanuDataBranches branch;
  branch.fromJson(Json::parse(
      R"({"openDays": [{"start": "2024-01-01T09:00:00+08:00", "end": "20240101 2200Z"}]})"));
  QCOMPARE(branch.openDays->size(), std::size_t(1));
  QVERIFY(!branch.openDays->at(0)->isEnabled);
}

void LeftMenuEntityTest::promotionLinkKeepsOnlyItsId() {
  LeftmanuDatamanuItems item;
  item.fromJson(Json::parse(
      R"({"promotionList": [{"promotionID": 7, "menuItemID": 3, "promotion": {"id": 7}}]})"));
  const auto& link = item.promotionList->at(0);
  QCOMPARE(link->promotionID, std::optional<std::int64_t>(7));
  QVERIFY(!link->promotion);
}

void LeftMenuEntityTest::recordsOutsideTheReaderTable() {
  // The keyless record reads anything but an array, and changes nothing.
  LeftMenuDataMenuItemsVariantGroupsMenuItem keyless;
  keyless.fromJson(Json());
  keyless.fromJson(Json::parse(R"({"id": 1})"));
  QVERIFY(keyless.toJson() == Json::object());
  QVERIFY_THROWS_EXCEPTION(JsonReadError, keyless.fromJson(Json::array()));

  // Opening days and modifier-group links are not read by the registry's fromJson.
  OpenDays day;
  day.isEnabled = true;
  JsonConvert::fromJson(day, Json::array());
  JsonConvert::fromJson(day, Json::parse(R"({"isEnabled": false})"));
  QCOMPARE(day.isEnabled, std::optional<bool>(true));
  ItemModifierGroup link;
  JsonConvert::fromJson(link, Json::parse(R"({"modifierGroupID": 4})"));
  QVERIFY(!link.modifierGroupID);
}

void LeftMenuEntityTest::storedBranchCopy() {
  auto data = JsonConvert::fromJsonAsT<LeftMenuData>(sampleStore());
  const std::string stored = data->branches->at(0)->toJson().dump();
  LeftmanuDataBranches copy;
  copy.fromJson(Json::parse(stored));
  QCOMPARE(copy.name, std::optional<std::string>("Downtown"));
  QCOMPARE(copy.street, std::optional<std::string>("1 Main Street"));
  QCOMPARE(copy.phone, std::optional<std::string>("555-010-1000"));
  QVERIFY(copy.openDays && copy.openDays->empty());
  QVERIFY(copy.adImages && copy.adImages->empty());
}

void LeftMenuEntityTest::nameTableMembership_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("listed");
  for (const char* name :
       {"LeftMenuEntity",
        "LeftMenuData",
        "LeftMenuDataQuillFernSetting",
        "LeftmanuDatamanus",
        "LeftmanuDatamanusNameList",
        "LeftmanuDatamanusmanuCategories",
        "LeftmanuDatamanuCategories",
        "LeftmanuDatamanuCategoriesNameList",
        "LeftmanuDatamanuItems",
        "LeftmanuDatamanuItemsNameList",
        "LeftMenuDataMenuItemsImage",
        "LeftmanuDatamanuItemsVariantGroups",
        "LeftMenuDataMenuItemsVariantGroupsMenuItem",
        "LeftmanuDatamanuItemsPriceList",
        "LeftmanuDatamanuItemsTaxes",
        "LeftmanuDataVariantGroups",
        "LeftmanuDataVariantGroupsVariantList",
        "LeftmanuDataVariantGroupsVariantListNameList",
        "LeftmanuDataVariantGroupsNameList",
        "LeftmanuDataModificationGroups",
        "LeftmanuDataModificationGroupsNameList",
        "LeftmanuDataModificationGroupsModifierItems",
        "LeftmanuDataModificationGroupsModifierItemsNameList",
        "LeftmanuDataBranches",
        "LeftMenuDataCompany",
        "LeftmanuDataImages",
        "LeftMenuDataPosDisplaySetting",
        "LeftmanuDataPosDisplaySettingOrderDetailDisplayFormats",
        "LeftMenuDataPosDisplaySettingOrderDetailDisplayFormatsOrderDetailDisplayFormat",
        "LeftMenuDataPosOtherSetting",
        "LeftMenuDataTipsSetting",
        "LeftmanuDataStaffs",
        "LeftmanuDataTaxes",
        "LeftmanuDataPromotions",
        "LeftmanuDataPromotionsNameList",
        "LeftmanuDataPromotionsDayList",
        "LeftmanuDataPrinters",
        "LeftMenuDataPrintersVirtualReceipt",
        "LeftmanuDataPrintersLanguages",
        "LeftmanuDataPrintersOrderTypes",
        "ItemModifierGroup"})
    QTest::newRow(name) << name << true;
  for (const char* name : {"KioskAdImageList", "ItemPromotionList", "ComboSection", "ComboItem",
                           "ComboItemPrice", "OpenDays", "leftMenuData", "List<LeftmanuDataTaxes>"})
    QTest::newRow(name) << name << false;
}

void LeftMenuEntityTest::nameTableMembership() {
  QFETCH(QString, name);
  QFETCH(bool, listed);
  QCOMPARE(JsonConvert::nameTable().find(name.toStdString()) != nullptr, listed);
}

void LeftMenuEntityTest::buildsByName() {
  auto link = JsonConvert::fromJsonAsT<ItemModifierGroup>(
      Json::parse(R"({"menuItemID": 101, "modifierGroupID": 201, "orderIndex": 2})"));
  QVERIFY(link);
  QCOMPARE(link->menuItemID, std::optional<std::int64_t>(101));
  QCOMPARE(link->modifierGroupID, std::optional<std::int64_t>(201));
  QCOMPARE(link->orderIndex, std::optional<std::int64_t>(2));

  QVERIFY(!JsonConvert::fromJsonAsT<ComboSection>(Json::object()));
  QVERIFY(!JsonConvert::fromJsonAsT<KioskAdImageList>(Json::object()));
  QVERIFY(!JsonConvert::fromJsonAsT<ItemPromotionList>(Json::object()));

  auto taxes = JsonConvert::fromJsonAsT<std::vector<rec::Ptr<LeftmanuDataTaxes>>>(
      Json::parse(R"([{"id": 1}, {"id": 2}])"));
  QVERIFY(taxes);
  QCOMPARE(taxes->size(), std::size_t(2));
  QCOMPARE(taxes->at(1)->id, std::optional<std::int64_t>(2));
  QVERIFY(
      JsonConvert::fromJsonAsT<std::vector<rec::Ptr<LeftmanuDataTaxes>>>(Json::array())->empty());
  QVERIFY(!JsonConvert::fromJsonAsT<std::vector<rec::Ptr<ComboSection>>>(Json::array()));

  // The keyless record built from absent JSON reads nothing and fails nothing.
  QVERIFY(JsonConvert::fromJsonAsT<LeftMenuDataMenuItemsVariantGroupsMenuItem>(Json()));
  QVERIFY_THROWS_EXCEPTION(JsonReadError, JsonConvert::fromJsonAsT<LeftMenuData>(Json()));
}

QTEST_GUILESS_MAIN(LeftMenuEntityTest)
#include "left_menu_entity_test.moc"
