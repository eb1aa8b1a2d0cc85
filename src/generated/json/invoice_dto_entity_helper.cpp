#include "generated/json/invoice_dto_entity_helper.h"

std::vector<JsonConvert::NameEntry> invoiceDtoEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<InvoiceDtoEntity>(),
      nameEntry<InvoiceDtoOrder>(),
      nameEntry<InvoiceDtoOrderTaxList>(),
      nameEntry<InvoiceDtoOrderDiscountList>(),
      nameEntry<InvoiceDtoOrderDetailsList>(),
      nameEntry<InvoiceDtoOrderDetailsListTaxList>(),
      nameEntry<InvoiceDtoOrderDetailsListDiscountList>(),
      nameEntry<InvoiceDtoOrderDetailsListModifierList>(),
      nameEntry<InvoiceDtoOrderDetailsListVariantList>(),
      nameEntry<InvoiceDtoOrderDetailsListPromotionList>(),
      nameEntry<InvoiceDtoInvoice>(),
      nameEntry<InvoiceDtoInvoicesPaymantList>(),
      nameEntry<InvoiceDtoInvoicesPaymantListCreditCardTransactions>(),
      nameEntry<InvoiceDtoInvoicesDetailsList>(),
      nameEntry<InvoiceDtoInvoicesDetailsListModifierList>(),
      nameEntry<InvoiceDtoInvoicesDetailsListDiscountList>(),
      nameEntry<InvoiceDtoInvoicesDetailsListTaxList>(),
      nameEntry<InvoiceDtoInvoicesDetailsListVariantList>(),
      nameEntry<InvoiceDtoInvoicesDetailsListPromotionList>(),
      nameEntry<InvoiceDtoInvoicesDiscountList>(),
      nameEntry<InvoiceDtoInvoicesTaxList>(),
  };
}
