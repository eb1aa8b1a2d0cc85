#include "generated/json/citcon_records_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(CITCON_RECORDS)
