#include "generated/json/invoice_response_entity_helper.h"

std::vector<JsonConvert::NameEntry> invoiceResponseEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<InvoiceResponseEntity>(),
  };
}
