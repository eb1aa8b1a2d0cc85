#include "generated/json/payment_response_entity_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(PAYMENT_RESPONSE_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> paymentResponseEntityNameEntries() {
  return JsonConvert::nameEntries(PaymentResponseEntityFamily{});
}
