// The card road: the order filed, then the sale on the payment terminal through the payment
// server.

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "foundation/math_helper.h"
#include "generated/json/base/json_convert.h"
#include "generated/json/base/json_text.h"
#include "model/log_redaction.h"
#include "model/order_entity.h"
#include "model/payment_response_entity.h"
#include "services/api_client.h"
#include "services/api_timeouts.h"
#include "services/checkout_payment.h"
#include "services/checkout_service.h"
#include "services/endpoints.h"
#include "services/kiosk_origin.h"
#include "services/kiosk_settings.h"
#include "services/log_categories.h"
#include "services/log_helper.h"
#include "services/outside_text.h"
#include "services/settings_keys.h"
#include "services/translation_service.h"
#include "services/url_query.h"

namespace {

constexpr std::int64_t kApproved = 5;
constexpr std::int64_t kDuplicate = 3;  // the payment server's answer for a repeated sale
constexpr const char* kCantReach = "POSLINK COMMUNICATION ERROR: CONNECT ERROR";

PaymentProcessResult cardFailure(const TranslationService& texts, const char* key) {
  return {false, texts.translate(QString::fromLatin1(key))};
}

bool contains(const rec::Text& text, std::string_view part) {
  return text && text->find(part) != std::string::npos;
}

// A failed sale's answer as a log line may show it: status and length, and the terminal's
// message when it is one the road acts on; never the body, which may carry card data.
std::string errorAnswerForLog(const ApiResponse& answer) {
  std::string text = answer.describeForLog();
  if (answer.data.is_object()) {
    const auto it = answer.data.find("message");
    if (it != answer.data.end() && it->is_string()) {
      const std::string message = it->get<std::string>();
      for (const char* known :
           {"ABORTED", "Canceled", "DECLINED", "POSLINK COMMUNICATION ERROR: CONNECT ERROR"})
        if (message == known) text += ", message " + message;
    }
  }
  return text;
}

// The message of a failed sale request's answer that says the terminal took nothing: a 400
// whose message is a decline, a cancel or "cannot reach". Empty for any other answer.
std::string terminalRefusal(const ApiError& error) {
  const auto& answer = error.response();
  if (error.kind() != ApiError::Kind::Status || !answer || answer->status != 400 ||
      !answer->data.is_object())
    return {};
  const auto it = answer->data.find("message");
  if (it == answer->data.end() || !it->is_string()) return {};
  const std::string message = it->get<std::string>();
  return message == "ABORTED" || message == "Canceled" || message == "DECLINED" ||
                 message == kCantReach
             ? message
             : std::string();
}

// The card road's result for a failed sale request, refused by the terminal (`refusal`) or not.
PaymentProcessResult cardErrorResult(const TranslationService& texts, const std::string& refusal) {
  if (refusal == "ABORTED" || refusal == "Canceled")
    return cardFailure(texts, "ccProcessing.ccCancelled");
  if (refusal == kCantReach) return cardFailure(texts, "ccProcessing.cantReach");
  return cardFailure(texts, "ccProcessing.somthingWrong");
}

// The payment server answered the sale beyond the answer's bound: the terminal may have taken the
// money, and nobody can tell from here. No further attempt on this visit (it could charge the
// card twice): the customer goes to the cashier with the order's number, and staff get a line to
// check the terminal.
PaymentProcessResult unsettledSale(const TranslationService& texts, const OrderEntity& order) {
  LogHelper::logError("payment API: card sale answered beyond " +
                      std::to_string(ApiTimeouts::cardSale.maxBodyBytes) +
                      " bytes, the terminal may have taken the money: check it for order " +
                      order.seqNum.value_or("0") + " before another sale");
  PaymentProcessResult result = cardFailure(texts, "ccProcessing.somthingWrong");
  result.unsettled = true;
  return result;
}

}  // namespace

PaymentProcessResult CheckoutService::orderProblem() {
  return {false, QStringLiteral("Something wrong with your order")};
}

// Without a terminal type the sale has no address on the payment server (only the demo sale
// needs none): such a sale fails before any request, with a line for staff.
bool CheckoutService::terminalTypeMissing() const {
  if (settings_.getBool(SettingsKeys::creditCardTestingMode)) return false;
  if (!QString::fromStdString(settings_.getString(SettingsKeys::ccTerminalType))
           .trimmed()
           .isEmpty())
    return false;
  LogHelper::logError("payment API: no card terminal type set (\"" +
                      std::string(SettingsKeys::ccTerminalType) + "\" is empty): no sale sent");
  return true;
}

QCoro::Task<std::optional<PaymentProcessResult>> CheckoutService::fileForCardSale(
    CardSteps, PaymentHandle payment) {
  LogHelper::logInfo("credit card payment pressed on tip page");
  if (terminalTypeMissing()) co_return cardFailure(translations_, "ccProcessing.somthingWrong");
  if (!payment) co_return orderProblem();
  bool filed = false;
  try {
    filed = co_await fileOrderOnce(payment->order, Road::Card);
  } catch (const std::exception& e) {
    LogHelper::logError(std::string("order filing exception: ") + e.what());
  }
  if (!filed) co_return orderProblem();
  co_return std::nullopt;
}

std::optional<CheckoutService::CardSaleRequest> CheckoutService::cardSaleRequest(
    const CheckoutPayment& payment) const {
  if (terminalTypeMissing()) return std::nullopt;
  const auto& order = payment.order;
  const std::string type = settings_.getString(SettingsKeys::ccTerminalType);
  const std::string terminalIp = settings_.getString(SettingsKeys::terminalIp);
  const bool testing = settings_.getBool(SettingsKeys::creditCardTestingMode);
  const std::string model = settings_.getString(SettingsKeys::terminalModel);

  CardSaleRequest request;
  if (testing)
    request.url = joinUrl(endpoints_.paymentServer(), {"api", "demo", "pay"});
  else if (model == "sp30" && type == "pax")
    request.url = joinUrl(endpoints_.paymentServer(), {"api", "pax", "pay", "obsolete"});
  else
    request.url = joinUrl(endpoints_.paymentServer(), {"api", QString::fromStdString(type), "pay"});

  const double tax = order->taxInclusive ? 0.0 : order->totalTaxAmt.value_or(0.0);
  request.tip = order->tipsAmt.value_or(0.0);
  request.amount = MathHelper::roundDouble(order->subtotalAmt.value_or(0.0) + tax, 2);
  request.eCRRefNum = order->id.value_or(std::string()).substr(0, 16);
  Json& body = request.body = Json::object();
  body["tip"] = request.tip;
  body["amount"] = request.amount;
  body["terminalip"] = terminalIp;
  body["port"] = type == "pax" ? "10009" : "8443";
  body["eCRRefNum"] = request.eCRRefNum;
  return request;
}

QCoro::Task<CheckoutService::CardSaleAnswer> CheckoutService::sendCardSale(CardSteps,
                                                                           PaymentHandle payment,
                                                                           WriteAhead writeAhead) {
  using Outcome = CardSaleOutcome;
  const auto notSent = [this] {
    return CardSaleAnswer{Outcome::NotSent,
                          cardFailure(translations_, "ccProcessing.somthingWrong")};
  };
  if (!payment) co_return notSent();
  std::optional<CardSaleRequest> request = cardSaleRequest(*payment);
  if (!request || (writeAhead && !writeAhead(*request))) co_return notSent();
  const auto order = payment->order;
  const double askedTip = request->tip;
  const double askedAmount = request->amount;
  LogHelper::logInfo("payment API: " + jsonText(request->body));

  std::shared_ptr<PaymentResponseData> answer;
  try {
    const ApiResponse response = co_await api_.post(
        request->url, ApiBody::json(std::move(request->body)), {}, ApiTimeouts::cardSale);
    answer = JsonConvert::fromJsonAsT<PaymentResponseData>(response.data);
    if (!answer) throw JsonReadError("PaymentResponseData", "", "not in the registry");
  } catch (const ApiError& error) {
    const auto& response = error.response();
    LogHelper::logError("payment API exception: " +
                        (response ? errorAnswerForLog(*response) : "null"));
    // Failed before its first byte went out: the terminal cannot have seen it.
    if (!error.requestSent()) co_return notSent();
    if (error.kind() == ApiError::Kind::TooLarge)
      co_return CardSaleAnswer{Outcome::Unknown, unsettledSale(translations_, *order)};
    const std::string refusal = terminalRefusal(error);
    co_return CardSaleAnswer{refusal.empty() ? Outcome::Unknown : Outcome::Refused,
                             cardErrorResult(translations_, refusal)};
  } catch (const std::exception& error) {
    // An unreadable answer: the reason names the key, never the answer's values.
    LogHelper::logError(std::string("payment API exception: ") + error.what());
    co_return CardSaleAnswer{Outcome::Unknown,
                             cardFailure(translations_, "ccProcessing.somthingWrong")};
  }
  // The name on the card as the order and its transaction keep it.
  if (answer->nameOnCard)
    answer->nameOnCard = outsideText(QString::fromStdString(*answer->nameOnCard)).toStdString();
  LogHelper::logInfo("payment API response: " + jsonText(redactedForLog(*answer)));

  const std::int64_t status = answer->statusID.value_or(-1);
  if (status != kApproved && status != kDuplicate) {
    // The payment server answers declines and aborts with an error status: a success answer
    // means the terminal took the money, whatever its statusID. Booked as a repeated sale.
    const std::string named = answer->statusID ? std::to_string(status) : std::string("null");
    qCWarning(cartLog, "card sale answered with statusID %s: booked as a repeated sale",
              named.c_str());
    LogHelper::logInfo("warning: card sale answered with statusID " + named +
                       ", booked as a repeated sale");
  }
  if (answer->nameOnCard && !answer->nameOnCard->empty() &&
      !contains(answer->nameOnCard, "CARDHOLDER"))
    order->customerName = answer->nameOnCard;
  LogHelper::logInfo(status == kApproved
                         ? "credit card payment go through, go to signature page"
                         : "credit card payment got duplcate transaction, go to signature page");
  payment->creditCardTransaction = InvoiceDtoInvoicesPaymantListCreditCardTransactions::init(
      *answer, order->totalTaxAmt, kioskOrigin(settings_, clock_),
      settings_.getString(SettingsKeys::ccTerminalType) == "pax");
  if (status != kApproved) LogHelper::logInfo(redactedForLog(*answer));
  auto& transaction = *payment->creditCardTransaction;
  if (!answer->totalAmount) {
    // The terminal took the sale it was asked for: booked with that amount and tip.
    transaction.totalAmount = MathHelper::roundDouble(askedAmount + askedTip, 2);
    if (!transaction.saleAmount) transaction.saleAmount = askedAmount;
    if (!transaction.tipAmount) transaction.tipAmount = askedTip;
    const std::string named = jsonText(redactedForLog(transaction));
    qCWarning(cartLog, "card approval without an amount, booked with the amount asked: %s",
              named.c_str());
    LogHelper::logInfo("warning: card approval without an amount, booked with the amount asked: " +
                       named);
  }
  co_return CardSaleAnswer{Outcome::Approved, PaymentProcessResult{true, std::nullopt}};
}
