#pragma once

// Branch confirmation answer.

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/cash_pay_response_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define CASH_PAY_RESPONSE_ENTITY_RECORDS CashPayResponseEntity
using CashPayResponseEntityFamily = rec::Family<CASH_PAY_RESPONSE_ENTITY_RECORDS>;
REC_EXTERN(CASH_PAY_RESPONSE_ENTITY_RECORDS)

// The family's entries of the name and list tables.
std::vector<JsonConvert::NameEntry> cashPayResponseEntityNameEntries();
