#include "generated/json/cash_pay_response_entity_helper.h"

std::vector<JsonConvert::NameEntry> cashPayResponseEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<CashPayResponseEntity>(),
  };
}
