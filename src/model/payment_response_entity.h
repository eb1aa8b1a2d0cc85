#pragma once

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

// The payment server's answer to a card sale (no envelope on the wire).
struct PaymentResponseData {
  RECORD(PaymentResponseData,
         (rec::Text, message),
         (rec::Text, transactionTime),
         (rec::Text, authCode),
         (rec::Text, ecrRefNum),
         (rec::Text, transactionNum),
         (rec::Int, statusID),
         (rec::Real, totalAmount),
         (rec::Real, tipAmount),
         (rec::Real, taxAmount),
         (rec::Real, saleAmount),
         (rec::Any, signature),
         (rec::Text, cardNum),
         (rec::Text, cardType),
         (rec::Text, nameOnCard),
         (rec::Text, expDate),
         (rec::Text, terminalIP),
         (rec::Any, terminalPort))
};

struct PaymentResponseEntity {
  RECORD(PaymentResponseEntity,
         (rec::Int, code),
         (rec::Text, message),
         (rec::Ptr<PaymentResponseData>, data))
};
// clang-format on
