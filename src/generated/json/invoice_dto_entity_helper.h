#pragma once

// Invoice post records.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/invoice_dto_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define INVOICE_DTO_ENTITY_RECORDS                                                          \
  InvoiceDtoEntity, InvoiceDtoOrder, InvoiceDtoOrderTaxList, InvoiceDtoOrderDiscountList,   \
      InvoiceDtoOrderDetailsList, InvoiceDtoOrderDetailsListTaxList,                        \
      InvoiceDtoOrderDetailsListDiscountList, InvoiceDtoOrderDetailsListModifierList,       \
      InvoiceDtoOrderDetailsListVariantList, InvoiceDtoOrderDetailsListPromotionList,       \
      InvoiceDtoInvoice, InvoiceDtoInvoicesPaymantList,                                     \
      InvoiceDtoInvoicesPaymantListCreditCardTransactions, InvoiceDtoInvoicesDetailsList,   \
      InvoiceDtoInvoicesDetailsListModifierList, InvoiceDtoInvoicesDetailsListDiscountList, \
      InvoiceDtoInvoicesDetailsListTaxList, InvoiceDtoInvoicesDetailsListVariantList,       \
      InvoiceDtoInvoicesDetailsListPromotionList, InvoiceDtoInvoicesDiscountList,           \
      InvoiceDtoInvoicesTaxList
using InvoiceDtoEntityFamily = rec::Family<INVOICE_DTO_ENTITY_RECORDS>;
REC_EXTERN(INVOICE_DTO_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> invoiceDtoEntityNameEntries();
