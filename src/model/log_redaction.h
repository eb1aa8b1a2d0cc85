#pragma once

#include <optional>
#include <string>

#include "generated/json/base/json.h"

struct PaymentResponseData;
struct InvoiceDtoInvoicesPaymantListCreditCardTransactions;
struct InvoiceDtoInvoicesPaymantList;
struct InvoiceDtoInvoice;
struct InvoiceDtoEntity;
struct InvoicePrintEntity;
struct CitconRequest;

// The JSON object of a record as a log line may show it: a card number cut to its last four
// digits ("****1234"); expiry, holder name, authorisation code, signature and payment code left
// out. Everything else is the record's own JSON.
Json redactedForLog(const PaymentResponseData& answer);
Json redactedForLog(const InvoiceDtoInvoicesPaymantListCreditCardTransactions& transaction);
Json redactedForLog(const InvoiceDtoInvoicesPaymantList& payment);
Json redactedForLog(const InvoiceDtoInvoice& invoice);
Json redactedForLog(const InvoiceDtoEntity& entity);
Json redactedForLog(const InvoicePrintEntity& request);
Json redactedForLog(const CitconRequest& request);

// "****" and the last four digits of a card number; absent for an absent number.
std::optional<std::string> maskedCardNumber(const std::optional<std::string>& cardNumber);
