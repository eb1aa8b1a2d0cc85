#pragma once

// Envelope with a text result (registry only).

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/invoice_response_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define INVOICE_RESPONSE_ENTITY_RECORDS InvoiceResponseEntity
using InvoiceResponseEntityFamily = rec::Family<INVOICE_RESPONSE_ENTITY_RECORDS>;
REC_EXTERN(INVOICE_RESPONSE_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> invoiceResponseEntityNameEntries();
