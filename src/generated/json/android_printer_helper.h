#pragma once

// The chosen USB receipt printer's record (outside the registry).

#include "generated/json/base/record.h"
#include "model/android_printer.h"

// The family's records, each once: the list that instantiates their engine.
#define ANDROID_PRINTER_RECORDS AndroidPrinter
using AndroidPrinterFamily = rec::Family<ANDROID_PRINTER_RECORDS>;
REC_EXTERN(ANDROID_PRINTER_RECORDS)
