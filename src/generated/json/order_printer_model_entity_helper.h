#pragma once

// Order slip print request and the order mirror.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/order_printer_model_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define ORDER_PRINTER_MODEL_ENTITY_RECORDS                                            \
  OrderPrinterModelEntity, OrderPrinterModelOrder, OrderPrinterModelOrderDetailsList, \
      OrderPrinterModelOrderDetailsListModifierList, OrderPrinterModelOrderDetailsListVariantList
using OrderPrinterModelEntityFamily = rec::Family<ORDER_PRINTER_MODEL_ENTITY_RECORDS>;
REC_EXTERN(ORDER_PRINTER_MODEL_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> orderPrinterModelEntityNameEntries();
