#include "generated/json/order_printer_model_entity_helper.h"

std::vector<JsonConvert::NameEntry> orderPrinterModelEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<OrderPrinterModelEntity>(),
      nameEntry<OrderPrinterModelOrder>(),
      nameEntry<OrderPrinterModelOrderDetailsList>(),
      nameEntry<OrderPrinterModelOrderDetailsListModifierList>(),
      nameEntry<OrderPrinterModelOrderDetailsListVariantList>(),
  };
}
