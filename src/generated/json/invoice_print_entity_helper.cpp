#include "generated/json/invoice_print_entity_helper.h"

#include "generated/json/base/record_engine.h"
#include "generated/json/invoice_dto_entity_helper.h"
#include "generated/json/order_entity_helper.h"

REC_INSTANTIATE(INVOICE_PRINT_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> invoicePrintEntityNameEntries() {
  return JsonConvert::nameEntries(InvoicePrintEntityFamily{});
}
