#include "services/menu_catalogue.h"

#include <QTest>

#include "generated/json/base/json_convert.h"
#include "model/left_menu_entity.h"
#include "sample_store.h"
#include "services/store_lookups.h"

namespace {

template <class R>
QList<qint64> ids(const std::vector<std::shared_ptr<R>>& records) {
  QList<qint64> out;
  for (const auto& r : records) out.append(r->id.value_or(-1));
  return out;
}

std::shared_ptr<LeftMenuData> sample() {
  return JsonConvert::fromJsonAsT<LeftMenuData>(sampleStore());
}

}  // namespace

class MenuCatalogueTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void offersSortedRecordsOfTheSampleStore();
  void offeredNeedsBothMarks_data();
  void offeredNeedsBothMarks();
  void sortKeepsEqualIndexesInOrder();
  void storeLookups();
};

void MenuCatalogueTest::offersSortedRecordsOfTheSampleStore() {
  auto data = sample();
  const MenuCatalogue catalogue = offeredCatalogue(*data);
  QCOMPARE(ids(catalogue.menus), (QList<qint64>{2, 1}));
  QCOMPARE(catalogue.currentMenu()->id, std::optional<std::int64_t>(2));
  QCOMPARE(ids(catalogue.categories), (QList<qint64>{10, 30, 20, 40, 70}));
  QCOMPARE(ids(catalogue.items), (QList<qint64>{101, 111, 121, 131, 141, 102, 103}));
  QCOMPARE(ids(catalogue.itemsOf(*catalogue.categories[0])), (QList<qint64>{101, 102, 103}));
  QCOMPARE(ids(catalogue.itemsOf(*catalogue.categories[1])), (QList<qint64>{111}));

  // The menus' category links are sorted in place.
  QList<qint64> links;
  for (const auto& link : *data->menus->at(0)->menuCategories) links.append(*link->menuCategoryID);
  QCOMPARE(links, (QList<qint64>{30, 10, 20, 40}));
  // Every item stays in the download for lookups.
  QCOMPARE(data->menuItems->size(), std::size_t(9));
}

void MenuCatalogueTest::offeredNeedsBothMarks_data() {
  QTest::addColumn<QString>("marks");
  QTest::addColumn<bool>("offered");
  QTest::newRow("both true") << R"("active": true, "isForQuillFern": true)" << true;
  QTest::newRow("kiosk mark missing") << R"("active": true)" << false;
  QTest::newRow("kiosk mark false") << R"("active": true, "isForQuillFern": false)" << false;
  QTest::newRow("inactive") << R"("active": false, "isForQuillFern": true)" << false;
  QTest::newRow("active null") << R"("active": null, "isForQuillFern": true)" << false;
}

void MenuCatalogueTest::offeredNeedsBothMarks() {
  QFETCH(QString, marks);
  QFETCH(bool, offered);
  const QString record = "{\"id\": 1, " + marks + "}";
  const QString download =
      QString(R"({"menus": [%1], "menuCategories": [%1], "menuItems": [%1]})").arg(record);
  auto data = JsonConvert::fromJsonAsT<LeftMenuData>(Json::parse(download.toStdString()));
  const MenuCatalogue catalogue = offeredCatalogue(*data);
  QCOMPARE(catalogue.menus.size(), std::size_t(offered));
  QCOMPARE(catalogue.categories.size(), std::size_t(offered));
  QCOMPARE(catalogue.items.size(), std::size_t(offered));
  QCOMPARE(bool(catalogue.currentMenu()), offered);
}

void MenuCatalogueTest::sortKeepsEqualIndexesInOrder() {
  auto data = JsonConvert::fromJsonAsT<LeftMenuData>(Json::parse(
      R"({"menuItems": [{"id": 1, "orderIndex": 5}, {"id": 2}, {"id": 3, "orderIndex": -1},)"
      R"( {"id": 4, "orderIndex": 5}, {"id": 5, "orderIndex": 10}, {"id": 6, "orderIndex": 5}]})"));
  sortByOrderIndex(*data->menuItems);
  QCOMPARE(ids(*data->menuItems), (QList<qint64>{3, 1, 4, 6, 5, 2}));
}

void MenuCatalogueTest::storeLookups() {
  auto data = sample();
  QCOMPARE(kioskCreatorId(*data, 0), std::optional<std::int64_t>(302));
  data->staffs->at(1)->nickName = "Quill Fern";
  QCOMPARE(kioskCreatorId(*data, 7), std::optional<std::int64_t>(7));

  const auto printers = kioskPrinters(*data);
  QCOMPARE(printers.size(), std::size_t(1));
  QCOMPARE(printers[0]->id, std::optional<std::string>("printer-2"));

  const auto& setting = *data->quillFernSetting;
  QCOMPARE(adImageUrls(setting, 1).size(), std::size_t(2));
  QCOMPARE(adImageUrls(setting, 2).size(), std::size_t(3));
  QCOMPARE(adImageUrls(setting, 2)[0],
           std::string("http://127.0.0.1:5000/images/ads/banner-1.png"));

  QCOMPARE(companyLogoUrl(*data),
           std::optional<std::string>("http://127.0.0.1:5000/images/logo.png"));
  QCOMPARE(imageUrl(*data, 901),
           std::optional<std::string>("http://127.0.0.1:5000/images/item-101.png"));
  QVERIFY(!imageUrl(*data, std::nullopt));
  data->company->imageID.reset();
  QVERIFY(!companyLogoUrl(*data));

  QCOMPARE(branchById(*data, "branch-2")->name, std::optional<std::string>("Uptown"));
  QVERIFY(!branchById(*data, "branch-9"));
}

QTEST_GUILESS_MAIN(MenuCatalogueTest)
#include "menu_catalogue_test.moc"
