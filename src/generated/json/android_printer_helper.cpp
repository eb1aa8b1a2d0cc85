#include "generated/json/android_printer_helper.h"

#include "generated/json/base/record_engine.h"

REC_INSTANTIATE(ANDROID_PRINTER_RECORDS)
