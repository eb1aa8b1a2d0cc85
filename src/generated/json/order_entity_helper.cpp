#include "generated/json/order_entity_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(ORDER_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> orderEntityNameEntries() {
  return JsonConvert::nameEntries(OrderEntityFamily{});
}
