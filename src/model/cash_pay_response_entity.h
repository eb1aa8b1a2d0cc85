#pragma once

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

// The cloud API's answer to the branch confirmation; "data" only as a JSON integer.
struct CashPayResponseEntity {
  RECORD(CashPayResponseEntity,
         (rec::Int, code),
         (rec::Text, message),
         (rec::Int, data, rec::Strict))
};
// clang-format on
