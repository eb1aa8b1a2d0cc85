#pragma once

// Small store data for the order model tests: taxes, promotions, menu items and option groups
// built from JSON, and the pricing context over them.

#include <QDateTime>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "generated/json/base/json.h"
#include "model/left_menu_entity.h"
#include "model/order_entity.h"
#include "model/pricing_context.h"

// Exact comparison of doubles (QCOMPARE is fuzzy for them).
#define QCOMPARE_EXACT(actual, expected)                                                        \
  do {                                                                                          \
    const double actual_ = (actual), expected_ = (expected);                                    \
    char message_[160];                                                                         \
    std::snprintf(message_, sizeof message_, "%s: got %.17g, expected %.17g", #actual, actual_, \
                  expected_);                                                                   \
    QVERIFY2(actual_ == expected_, message_);                                                   \
  } while (false)

template <class T>
std::shared_ptr<T> recordOf(const Json& json) {
  auto record = std::make_shared<T>();
  record->fromJson(json);
  return record;
}

inline std::shared_ptr<LeftmanuDataTaxes> storeTax(std::int64_t id, double rate,
                                                   bool inclusive = false,
                                                   std::vector<std::int64_t> excluded = {},
                                                   bool enabled = true) {
  Json excludedTypes = Json::array();
  for (auto type : excluded) excludedTypes.push_back({{"orderTypeId", type}});
  return recordOf<LeftmanuDataTaxes>({{"id", id},
                                      {"name", "Tax " + std::to_string(id)},
                                      {"rate", rate},
                                      {"isEnabled", enabled},
                                      {"inclusiveTax", inclusive},
                                      {"excludedOrderTypes", excludedTypes}});
}

struct PromotionSpec {
  std::int64_t id = 1;
  std::int64_t type = 2;
  double pValue = 0.0;
  bool isDollar = false;
  std::int64_t buyAmt = 0;
  std::int64_t getAmt = 0;
  std::string startDate = "2026-01-01T00:00:00";
  std::string endDate = "2026-12-31T00:00:00";
};

inline std::shared_ptr<LeftmanuDataPromotions> storePromotion(const PromotionSpec& p) {
  return recordOf<LeftmanuDataPromotions>({{"id", p.id},
                                           {"type", p.type},
                                           {"startDate", p.startDate},
                                           {"endDate", p.endDate},
                                           {"isSchedule", false},
                                           {"buyAmt", p.buyAmt},
                                           {"getAmt", p.getAmt},
                                           {"isDollar", p.isDollar},
                                           {"pValue", p.pValue}});
}

struct ItemShape {
  std::int64_t id = 100;
  double price = 0.0;
  std::vector<std::int64_t> taxIds = {};
  std::vector<std::int64_t> promotionIds = {};
  std::vector<std::int64_t> modifierGroupIds = {};
  std::vector<std::int64_t> variantGroupIds = {};
  Json priceList = Json::array();
  bool useScale = false;
  bool pickUp = false;
  std::string name = "Item";
};

inline std::shared_ptr<LeftmanuDatamanuItems> menuItemOf(const ItemShape& s) {
  Json taxes = Json::array(), promotions = Json::array(), groups = Json::array(),
       variants = Json::array();
  for (auto id : s.taxIds) taxes.push_back({{"menuItemId", s.id}, {"taxId", id}});
  for (auto id : s.promotionIds) promotions.push_back({{"promotionID", id}, {"menuItemID", s.id}});
  for (auto id : s.modifierGroupIds)
    groups.push_back({{"menuItemID", s.id}, {"modifierGroupID", id}, {"orderIndex", 0}});
  for (auto id : s.variantGroupIds)
    variants.push_back({{"menuItemID", s.id}, {"variantGroupID", id}});
  return recordOf<LeftmanuDatamanuItems>(
      {{"id", s.id},
       {"defaultPrice", s.price},
       {"menuCategoryID", 7},
       {"salesCategoryID", 8},
       {"useScale", s.useScale},
       {"isUsingPickUpDate", s.pickUp},
       {"nameList", Json::array({{{"languageID", 2}, {"localName", "Other"}},
                                 {{"languageID", 1}, {"localName", s.name}}})},
       {"modifierGroups", groups},
       {"variantGroups", variants},
       {"promotionList", promotions},
       {"priceList", s.priceList},
       {"taxes", taxes}});
}

// A modification group with its items (id, price, orderIndex, mandatory), items linked to it.
struct ModifierSpec {
  std::int64_t id = 0;
  double price = 0.0;
  std::int64_t orderIndex = 0;
  bool mandatory = false;
};

inline std::shared_ptr<LeftmanuDataModificationGroups> modificationGroupOf(
    std::int64_t id, std::int64_t maxSelections, std::vector<ModifierSpec> items,
    std::int64_t orderIndex = 0, std::string type = "1") {
  Json list = Json::array();
  for (const auto& m : items)
    list.push_back({{"id", m.id},
                    {"modifierGroupID", id},
                    {"price", m.price},
                    {"isMandatory", m.mandatory},
                    {"orderIndex", m.orderIndex}});
  auto group = recordOf<LeftmanuDataModificationGroups>({{"id", id},
                                                         {"maxSelections", maxSelections},
                                                         {"orderIndex", orderIndex},
                                                         {"type", type},
                                                         {"modifierItems", list}});
  for (const auto& item : *group->modifierItems) item->modifierGroup = group;
  return group;
}

// Combo line arguments (the record's Args, field by field).
struct ComboSpec {
  std::shared_ptr<LeftmanuDatamanuItems> menuItem = nullptr;
  rec::Text orderDetailsID = std::nullopt;
  rec::Real price = std::nullopt;
  rec::Int qty = std::nullopt;
};

inline OrderDetailsListComboDetailList::Args comboArgs(const ComboSpec& s) {
  OrderDetailsListComboDetailList::Args args;
  args.menuItem = s.menuItem;
  args.orderDetailsID = s.orderDetailsID;
  args.price = s.price;
  args.qty = s.qty;
  return args;
}

// The taxes and promotions of a test store at a fixed moment.
struct TestStore {
  std::vector<std::shared_ptr<LeftmanuDataTaxes>> taxes;
  std::vector<std::shared_ptr<LeftmanuDataPromotions>> promotions;
  QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(12, 0));

  orders::PricingContext ctx() const { return orders::PricingContext::of(taxes, promotions, now); }
};
