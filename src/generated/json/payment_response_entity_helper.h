#pragma once

// Payment server answer records.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/payment_response_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define PAYMENT_RESPONSE_ENTITY_RECORDS PaymentResponseEntity, PaymentResponseData
using PaymentResponseEntityFamily = rec::Family<PAYMENT_RESPONSE_ENTITY_RECORDS>;
REC_EXTERN(PAYMENT_RESPONSE_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> paymentResponseEntityNameEntries();
