#pragma once

// The QR-payment proxy's records (outside the registry).

#include "generated/json/base/record.h"
#include "model/citcon_records.h"

// The family's records, each once: the list that instantiates their engine and drives the
// record tests.
#define CITCON_RECORDS CitconRequest, CitconInquiryRequest, CitconResponse
using CitconFamily = rec::Family<CITCON_RECORDS>;
REC_EXTERN(CITCON_RECORDS)
