#pragma once

// The store's promotions with their weekly schedule, and its taxes.

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

class QDateTime;

struct LeftmanuDataPromotionsNameList {
  RECORD(LeftmanuDataPromotionsNameList,
         (rec::Int, id),
         (rec::Int, promotionID),
         (rec::Int, languageID),
         (rec::Text, name),
         (rec::Int, orderIndex))
};

// One weekly window of a scheduled promotion: day 1 Monday to 7 Sunday.
struct LeftmanuDataPromotionsDayList {
  RECORD(LeftmanuDataPromotionsDayList,
         (rec::Int, id),
         (rec::Int, promotionID),
         (rec::Int, day),
         (rec::Any, startTime),
         (rec::Any, endTime),
         (rec::Bool, enabled))

  // Whether the window covers the moment now (taken in local time).
  bool isActive(const QDateTime& now) const;
};

// type 1: promotional unit price, 2: amount or percentage off, 3: buy buyAmt and get getAmt.
struct LeftmanuDataPromotions {
  RECORD(LeftmanuDataPromotions,
         (rec::Int, id),
         (rec::Text, companyID),
         (rec::Int, type),
         (rec::Text, startDate, rec::Strict),
         (rec::Text, endDate, rec::Strict),
         (rec::Bool, isSchedule),
         (rec::Int, buyAmt),
         (rec::Int, getAmt),
         (rec::Bool, isDollar),
         (rec::Real, pValue),
         (rec::Bool, isDeleted),
         (rec::Any, description),
         (rec::List<LeftmanuDataPromotionsNameList>, nameList),
         (rec::List<LeftmanuDataPromotionsDayList>, dayList),
         (rec::Values, menuCategories),
         (rec::Values, menuItems))

  // Whether the promotion is in force at the moment now (taken in local time): its period is a
  // range of whole days, and a scheduled promotion also needs a covering day-list entry.
  bool isActive(const QDateTime& now) const;
};

// excludedOrderTypes: objects with "orderTypeId", the order types the tax is not put on.
struct LeftmanuDataTaxes {
  RECORD(LeftmanuDataTaxes,
         (rec::Int, id),
         (rec::Int, taxSectionId),
         (rec::Text, name),
         (rec::Text, description),
         (rec::Any, taxNumber),
         (rec::Text, branchId),
         (rec::Text, companyId),
         (rec::Real, rate),
         (rec::Bool, isParent),
         (rec::Any, parentId),
         (rec::Bool, isEnabled),
         (rec::Int, orderIndex),
         (rec::Bool, inclusiveTax),
         (rec::Values, excludedOrderTypes))
};
// clang-format on
