#include "generated/json/payment_response_entity_helper.h"

std::vector<JsonConvert::NameEntry> paymentResponseEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<PaymentResponseEntity>(),
      nameEntry<PaymentResponseData>(),
  };
}
