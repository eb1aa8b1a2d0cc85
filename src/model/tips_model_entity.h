#pragma once

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

// A branch's tip setting: a gratuity rule and four presets.
struct TipsModelData {
  RECORD(TipsModelData,
         (rec::Int, id),
         (rec::Text, branchId),
         (rec::Text, companyId),
         (rec::Int, gratutityCondition),
         (rec::Int, gratutityPercentage),
         (rec::Bool, isTipBeforeTax),
         (rec::Int, tip1),
         (rec::Int, tip2),
         (rec::Int, tip3),
         (rec::Int, tip4))
};

struct TipsModelEntity {
  RECORD(TipsModelEntity,
         (rec::Int, code),
         (rec::Text, message),
         (rec::Ptr<TipsModelData>, data))
};
// clang-format on
