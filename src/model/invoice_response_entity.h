#pragma once

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

// An envelope whose "data" is taken only as a JSON string.
struct InvoiceResponseEntity {
  RECORD(InvoiceResponseEntity,
         (rec::Int, code),
         (rec::Text, message),
         (rec::Text, data, rec::Strict))
};
// clang-format on
