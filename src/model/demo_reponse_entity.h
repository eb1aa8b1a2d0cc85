#pragma once

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

struct DemoReponseData {
  RECORD(DemoReponseData,
         (rec::Int, id),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Bool, enabled))
};

struct DemoReponseEntity {
  RECORD(DemoReponseEntity,
         (rec::Int, code),
         (rec::Text, message),
         (rec::Ptr<DemoReponseData>, data))
};
// clang-format on
