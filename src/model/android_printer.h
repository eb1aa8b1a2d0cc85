#pragma once

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

// The USB receipt printer chosen on the printer settings page, kept as JSON text under the
// setting "androidPrinter". Outside the registry; its ids are decimal integers held as texts.
struct AndroidPrinter {
  static constexpr unsigned registryTables = rec::OwnReader | rec::OwnWriter;
  RECORD(AndroidPrinter,
         (rec::Text, vendorId, rec::Strict),
         (rec::Text, productId, rec::Strict),
         (rec::Text, manufacturer, rec::Strict),
         (rec::Text, productName, rec::Strict))

  // Reads the four keys as texts; throws JsonReadError on a value that is not one.
  template <class J = Json>
  static AndroidPrinter read(const J& json) {
    AndroidPrinter printer;
    rec::Io<AndroidPrinter>::read(printer, json);
    return printer;
  }
};
// clang-format on
