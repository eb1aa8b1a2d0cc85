#pragma once

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

// The QR-payment proxy's records. They stay outside the registry: the requests have only a
// writer, the answer a reader and a writer, all following the record pattern (instantiated in
// generated/json/citcon_records_helper.cpp).

// The pay request (body of "/pay"); every key is written, an unset one as null.
struct CitconRequest {
  static constexpr unsigned registryTables = rec::OwnWriter;
  RECORD_FIELDS(CitconRequest,
                (rec::Text, barcode),
                (rec::Text, currency),
                (rec::Text, localTime),
                (rec::Text, note),
                (rec::Text, orderId),
                (rec::Real, total),
                (rec::Text, merchant))

  template <class S = Self, class J = Json>
  J toJson() const { return rec::Io<S>::write(*this); }
};

// The inquiry and cancel request (body of "/inquiry" and "/cancel").
struct CitconInquiryRequest {
  static constexpr unsigned registryTables = rec::OwnWriter;
  RECORD_FIELDS(CitconInquiryRequest,
                (rec::Text, localTime),
                (rec::Text, note),
                (rec::Text, transactionId),
                (rec::Text, merchant))

  template <class S = Self, class J = Json>
  J toJson() const { return rec::Io<S>::write(*this); }
};

// The proxy's answer: twelve texts, each taken only as a JSON string.
struct CitconResponse {
  static constexpr unsigned registryTables = rec::OwnReader | rec::OwnWriter;
  RECORD_FIELDS(CitconResponse,
                (rec::Text, code, rec::Strict),
                (rec::Text, error_message, rec::Strict),
                (rec::Text, merchant_id, rec::Strict),
                (rec::Text, method, rec::Strict),
                (rec::Text, pos_local_time, rec::Strict),
                (rec::Text, reference, rec::Strict),
                (rec::Text, result, rec::Strict),
                (rec::Text, subTotal, rec::Strict),
                (rec::Text, terminal_id, rec::Strict),
                (rec::Text, tip, rec::Strict),
                (rec::Text, total, rec::Strict),
                (rec::Text, transaction_id, rec::Strict))

  // A new answer read from a JSON object; throws JsonReadError on a value that is not a text.
  template <class J = Json>
  static CitconResponse fromJson(const J& json) {
    CitconResponse response;
    rec::Io<CitconResponse>::read(response, json);
    return response;
  }
  template <class S = Self, class J = Json>
  J toJson() const { return rec::Io<S>::write(*this); }
};

// clang-format on
