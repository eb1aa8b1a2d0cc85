#include "generated/json/invoice_response_entity_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(INVOICE_RESPONSE_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> invoiceResponseEntityNameEntries() {
  return JsonConvert::nameEntries(InvoiceResponseEntityFamily{});
}
