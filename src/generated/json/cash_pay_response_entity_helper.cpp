#include "generated/json/cash_pay_response_entity_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(CASH_PAY_RESPONSE_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> cashPayResponseEntityNameEntries() {
  return JsonConvert::nameEntries(CashPayResponseEntityFamily{});
}
