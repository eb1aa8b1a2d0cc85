#include "generated/json/order_printer_model_entity_helper.h"

#include "generated/json/base/record_engine.h"
#include "generated/json/order_entity_helper.h"

REC_INSTANTIATE(ORDER_PRINTER_MODEL_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> orderPrinterModelEntityNameEntries() {
  return JsonConvert::nameEntries(OrderPrinterModelEntityFamily{});
}
