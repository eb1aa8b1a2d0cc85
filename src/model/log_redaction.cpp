#include "model/log_redaction.h"

#include <cctype>
#include <initializer_list>
#include <string_view>

#include "model/citcon_records.h"
#include "model/invoice_dto_entity.h"
#include "model/invoice_print_entity.h"
#include "model/payment_response_entity.h"

namespace {

void drop(Json& object, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) object.erase(std::string(key));
}

void maskCard(Json& object, const char* key, const rec::Text& cardNumber) {
  if (!object.contains(key)) return;
  const auto masked = maskedCardNumber(cardNumber);
  object[key] = masked ? Json(*masked) : Json();
}

// Replaces the objects of a list key, element by element, with their redacted forms.
template <class T>
void redactList(Json& object, const char* key, const rec::List<T>& list) {
  if (!list || !object.contains(key) || !object[key].is_array()) return;
  Json& array = object[key];
  for (std::size_t i = 0; i < list->size() && i < array.size(); ++i)
    if (const auto& element = (*list)[i]) array[i] = redactedForLog(*element);
}

}  // namespace

std::optional<std::string> maskedCardNumber(const std::optional<std::string>& cardNumber) {
  if (!cardNumber) return std::nullopt;
  std::string digits;
  for (char c : *cardNumber)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  if (digits.size() > 4) digits.erase(0, digits.size() - 4);
  return "****" + digits;
}

Json redactedForLog(const PaymentResponseData& answer) {
  Json json = answer.toJson();
  maskCard(json, "cardNum", answer.cardNum);
  drop(json, {"authCode", "nameOnCard", "expDate", "signature"});
  return json;
}

Json redactedForLog(const InvoiceDtoInvoicesPaymantListCreditCardTransactions& transaction) {
  Json json = transaction.toJson();
  maskCard(json, "cardNum", transaction.cardNum);
  drop(json, {"authCode", "expDate", "nameOnCard", "signature"});
  return json;
}

Json redactedForLog(const InvoiceDtoInvoicesPaymantList& payment) {
  Json json = payment.toJson();
  maskCard(json, "cardNumber", payment.cardNumber);
  redactList(json, "creditCardTransactions", payment.creditCardTransactions);
  return json;
}

Json redactedForLog(const InvoiceDtoInvoice& invoice) {
  Json json = invoice.toJson();
  redactList(json, "paymentList", invoice.paymentList);
  return json;
}

Json redactedForLog(const InvoiceDtoEntity& entity) {
  Json json = entity.toJson();
  redactList(json, "invoices", entity.invoices);
  return json;
}

Json redactedForLog(const InvoicePrintEntity& request) {
  Json json = request.toJson();
  if (request.Invoice && json.contains("Invoice"))
    json["Invoice"] = redactedForLog(*request.Invoice);
  return json;
}

Json redactedForLog(const CitconRequest& request) {
  Json json = request.toJson();
  drop(json, {"barcode"});
  return json;
}
