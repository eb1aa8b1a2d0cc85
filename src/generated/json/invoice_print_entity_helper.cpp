#include "generated/json/invoice_print_entity_helper.h"

std::vector<JsonConvert::NameEntry> invoicePrintEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<InvoicePrintEntity>(),
      nameEntry<InvoicePrintInvoice>(),
      nameEntry<InvoicePrintInvoiceOrder>(),
      nameEntry<InvoicePrintInvoiceOrderDetailsList>(),
      nameEntry<InvoicePrintInvoiceOrderDetailsListModifierList>(),
      nameEntry<InvoicePrintInvoiceOrderDetailsListVariantList>(),
      nameEntry<InvoicePrintInvoiceInvoice>(),
      nameEntry<InvoicePrintInvoiceInvoicesPaymantList>(),
      nameEntry<InvoicePrintInvoiceInvoicesDetailsList>(),
      nameEntry<InvoicePrintInvoiceInvoicesDetailsListModifierList>(),
      nameEntry<InvoicePrintInvoiceInvoicesDetailsListVariantList>(),
  };
}
