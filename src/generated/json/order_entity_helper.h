#pragma once

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/order_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define ORDER_ENTITY_RECORDS                                                                   \
  OrderEntity, OrderTaxList, OrderDiscountList, OrderDetailsList, OrderDetailsListTaxList,     \
      OrderDetailsListDiscountList, OrderDetailsListModifierList, OrderDetailsListVariantList, \
      OrderDetailsListPromotionList, OrderDetailsListComboDetailList, ComboDetailListTaxList,  \
      ComboDetailListModifierList
using OrderEntityFamily = rec::Family<ORDER_ENTITY_RECORDS>;
REC_EXTERN(ORDER_ENTITY_RECORDS)

// The order family's entries of the name and list tables. The combo line and its tax and modifier
// entries are read and written through their containers but are not built by name.
std::vector<JsonConvert::NameEntry> orderEntityNameEntries();
