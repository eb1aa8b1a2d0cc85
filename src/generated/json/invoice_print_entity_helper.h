#pragma once

// Invoice receipt print request and the invoice mirror.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/invoice_print_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define INVOICE_PRINT_ENTITY_RECORDS                                                        \
  InvoicePrintEntity, InvoicePrintInvoice, InvoicePrintInvoiceOrder,                        \
      InvoicePrintInvoiceOrderDetailsList, InvoicePrintInvoiceOrderDetailsListModifierList, \
      InvoicePrintInvoiceOrderDetailsListVariantList, InvoicePrintInvoiceInvoice,           \
      InvoicePrintInvoiceInvoicesPaymantList, InvoicePrintInvoiceInvoicesDetailsList,       \
      InvoicePrintInvoiceInvoicesDetailsListModifierList,                                   \
      InvoicePrintInvoiceInvoicesDetailsListVariantList
using InvoicePrintEntityFamily = rec::Family<INVOICE_PRINT_ENTITY_RECORDS>;
REC_EXTERN(INVOICE_PRINT_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> invoicePrintEntityNameEntries();
