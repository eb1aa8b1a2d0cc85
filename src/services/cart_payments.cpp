// The card, QR and cashier payment roads of the cart.

#include <exception>

#include "generated/json/base/json_convert.h"
#include "generated/json/base/json_text.h"
#include "model/log_redaction.h"
#include "model/payment_response_entity.h"
#include "services/api_client.h"
#include "services/base_url.h"
#include "services/cart_log_records.h"
#include "services/cart_provider.h"
#include "services/citcon_payment_provider.h"
#include "services/clock.h"
#include "services/log_helper.h"
#include "services/math_helper.h"
#include "services/settings_keys.h"
#include "services/sp_util.h"
#include "services/translation_service.h"

namespace {

constexpr std::int64_t kApproved = 5;
constexpr std::int64_t kDuplicate = 3;  // the payment server's answer for a repeated sale
constexpr int kInquiryEveryMs = 2000;
constexpr int kInquiryLimitMs = 60000;
constexpr std::int64_t kOrderPaid = 2;

const char* const kOrderProblem = "Something wrong with your order";

struct RoadTexts {
  const char* create;
  const char* createFailed;
  const char* created;
};

PaymentProcessResult failure(std::optional<QString> message) { return {false, std::move(message)}; }

PaymentProcessResult cardFailure(const char* key) {
  return failure(TranslationService::instance().translate(QString::fromLatin1(key)));
}

bool contains(const rec::Text& text, std::string_view part) {
  return text && text->find(part) != std::string::npos;
}

std::optional<QString> textOf(const rec::Text& text) {
  if (!text) return std::nullopt;
  return QString::fromStdString(*text);
}

// An error answer of the payment server as a log line may show it.
Json redactedAnswerBody(Json body) {
  if (!body.is_object()) return body;
  for (const char* key : {"authCode", "nameOnCard", "expDate", "signature"}) body.erase(key);
  if (body.contains("cardNum")) {
    const auto masked =
        maskedCardNumber(body["cardNum"].is_string() ? rec::Text(body["cardNum"].get<std::string>())
                                                     : rec::Text(""));
    body["cardNum"] = *masked;
  }
  return body;
}

// The card road's result for a failed sale request.
PaymentProcessResult cardErrorResult(const ApiError& error) {
  const auto& answer = error.response();
  if (error.kind() == ApiError::Kind::Status && answer && answer->status == 400 &&
      answer->data.is_object()) {
    const auto it = answer->data.find("message");
    if (it != answer->data.end() && it->is_string()) {
      const std::string message = it->get<std::string>();
      if (message == "ABORTED" || message == "Canceled")
        return cardFailure("ccProcessing.ccCancelled");
      if (message == "POSLINK COMMUNICATION ERROR: CONNECT ERROR")
        return cardFailure("ccProcessing.cantReach");
    }
  }
  return cardFailure("ccProcessing.somthingWrong");
}

}  // namespace

// ---- order filing ------------------------------------------------------------------------

QCoro::Task<bool> CartProvider::fileOrder(std::shared_ptr<OrderEntity> order, Road road) {
  static const RoadTexts card{
      "create order by credit card payment: ",
      "error to create order credit card payment: order status = 1 and print out receipt",
      "success to create order by credit card payment"};
  static const RoadTexts cash{
      "create order by cash payment: ",
      "error to create order cash payment: order status = 1 and print out receipt",
      "success to create order by cash payment and print receipt seq num"};
  static const RoadTexts alipay{
      "create order by alipay: ",
      "error to create order alipay: order status = 1 and print out receipt",
      "success to create order by alipay and print receipt seq num"};
  const RoadTexts& texts = road == Road::Card ? card : road == Road::Cash ? cash : alipay;

  if (order->seqNum == "0") {
    LogHelper::logInfo(texts.create + orderForLog(*order).dump());
    const std::int64_t seq = co_await createOrderOf(order);
    if (seq == 0) {
      LogHelper::logInfo(texts.createFailed);
      co_return false;
    }
    order->seqNum = std::to_string(seq);
    LogHelper::logInfo(texts.created + *order->seqNum);
  } else {
    if (road == Road::Card)
      LogHelper::logInfo("update order by credit card payment: " + orderForLog(*order).dump());
    co_await updateOrderOf(order);
  }
  co_return true;
}

// The cashier road and the QR set-up: a failed filing request is logged and answered false.
QCoro::Task<bool> CartProvider::fileForCashier(Road road) {
  LogHelper::logInfo(road == Road::Cash ? "cash payment pressed on payment page"
                                        : "alipay pressed on payment page");
  const auto order = order_;
  if (!order) co_return false;
  try {
    co_return co_await fileOrder(order, road);
  } catch (const std::exception& e) {
    LogHelper::logError(std::string("order filing exception: ") + e.what());
  } catch (...) {
    LogHelper::logError("order filing exception");
  }
  co_return false;
}

QCoro::Task<bool> CartProvider::doCashPayment() { return fileForCashier(Road::Cash); }

QCoro::Task<bool> CartProvider::doAlipay() { return fileForCashier(Road::Alipay); }

// ---- card --------------------------------------------------------------------------------

QCoro::Task<PaymentProcessResult> CartProvider::doCCPayment() {
  LogHelper::logInfo("credit card payment pressed on tip page");
  const auto order = order_;
  if (!order) co_return failure(QString::fromLatin1(kOrderProblem));
  bool filed = false;
  try {
    filed = co_await fileOrder(order, Road::Card);
  } catch (const std::exception& e) {
    LogHelper::logError(std::string("order filing exception: ") + e.what());
  }
  if (!filed) co_return failure(QString::fromLatin1(kOrderProblem));
  // The cart moved on while the order was being filed: no sale for an order nobody sees.
  if (order_ != order) co_return failure(QString::fromLatin1(kOrderProblem));
  co_return co_await processCreditCardFor(order);
}

QCoro::Task<PaymentProcessResult> CartProvider::_processCreditCard() {
  const auto order = order_;
  if (!order) co_return failure(QString::fromLatin1(kOrderProblem));
  co_return co_await processCreditCardFor(order);
}

QCoro::Task<PaymentProcessResult> CartProvider::processCreditCardFor(
    std::shared_ptr<OrderEntity> order) {
  const std::string type = SpUtil::getString(SettingsKeys::ccTerminalType);
  const std::string terminalIp = SpUtil::getString(SettingsKeys::terminalIp);
  const bool testing = SpUtil::getBool(SettingsKeys::creditCardTestingMode);
  const std::string model = SpUtil::getString(SettingsKeys::terminalModel);

  QUrl url;
  if (testing)
    url = BaseUrl::join(BaseUrl::paymentServer(), {"api", "demo", "pay"});
  else if (model == "sp30" && type == "pax")
    url = BaseUrl::join(BaseUrl::paymentServer(), {"api", "pax", "pay", "obsolete"});
  else
    url = BaseUrl::join(BaseUrl::paymentServer(), {"api", QString::fromStdString(type), "pay"});

  const double tax = order->taxInclusive ? 0.0 : order->totalTaxAmt.value_or(0.0);
  Json body = Json::object();
  body["tip"] = order->tipsAmt.value_or(0.0);
  body["amount"] = MathHelper::roundDouble(order->subtotalAmt.value_or(0.0) + tax, 2);
  body["terminalip"] = terminalIp;
  body["port"] = type == "pax" ? "10009" : "8443";
  body["eCRRefNum"] = order->id.value_or(std::string()).substr(0, 16);
  LogHelper::logInfo("payment API: " + jsonText(body));

  std::shared_ptr<PaymentResponseData> answer;
  try {
    const ApiResponse response =
        co_await apiClient().post(url, ApiBody::json(std::move(body)), {}, ApiTimeouts{60, 120000});
    answer = JsonConvert::fromJsonAsT<PaymentResponseData>(response.data);
    if (!answer) throw JsonReadError("PaymentResponseData", "", "not in the registry");
  } catch (const ApiError& error) {
    const auto& response = error.response();
    LogHelper::logError("payment API exception: " +
                        (response ? jsonText(redactedAnswerBody(response->data)) : "null"));
    co_return cardErrorResult(error);
  } catch (const std::exception& error) {
    // An unreadable answer: the reason names the key, never the answer's values.
    LogHelper::logError(std::string("payment API exception: ") + error.what());
    co_return cardFailure("ccProcessing.somthingWrong");
  }
  LogHelper::logInfo("payment API response: " + jsonText(redactedForLog(*answer)));

  const std::int64_t status = answer->statusID.value_or(-1);
  if (status != kApproved && status != kDuplicate) {
    // Neither approved nor the repeated sale: nothing was paid that the kiosk can book.
    LogHelper::logError("payment API exception: unexpected statusID " +
                        (answer->statusID ? std::to_string(status) : std::string("null")));
    co_return cardFailure("ccProcessing.somthingWrong");
  }
  if (answer->nameOnCard && !answer->nameOnCard->empty() &&
      !contains(answer->nameOnCard, "CARDHOLDER"))
    order->customerName = answer->nameOnCard;
  LogHelper::logInfo(status == kApproved
                         ? "credit card payment go through, go to signature page"
                         : "credit card payment got duplcate transaction, go to signature page");
  creditCardTransaction_ =
      InvoiceDtoInvoicesPaymantListCreditCardTransactions::init(*answer, order->totalTaxAmt);
  if (status != kApproved) LogHelper::logInfo(redactedForLog(*answer));
  co_return PaymentProcessResult{true, std::nullopt};
}

// ---- QR code -----------------------------------------------------------------------------

void CartProvider::qrPaid(const std::shared_ptr<OrderEntity>& order) {
  order->orderStatus = kOrderPaid;
  completePaymentFor(order, InvoiceDtoInvoice::kQrPayment, std::nullopt);  // runs on by itself
}

QCoro::Task<PaymentProcessResult> CartProvider::proccessingCitconPayment(QString code) {
  const auto order = order_;
  if (!order) co_return failure(std::nullopt);
  CitconRequest request;
  request.barcode = code.toStdString();
  request.currency = "USD";
  request.localTime = CitconPaymentProvider::localTime(Clock::instance().now());
  request.total = order->totalAmt;
  request.merchant = branchId_;
  const CitconResponse answer = co_await CitconPaymentProvider::pay(std::move(request));
  citconResponse_ = answer;

  if (answer.result == "success") {
    // Paid only with code "00"; any other code is not booked.
    if (answer.code == "00") {
      qrPaid(order);
      co_return PaymentProcessResult{true, std::nullopt};
    }
    co_return failure(textOf(answer.code));
  }
  if (answer.code != "09") co_return failure(textOf(answer.code));
  co_return co_await inquiryFor(order, answer);
}

QCoro::Task<PaymentProcessResult> CartProvider::citconInquiry(CitconResponse answer) {
  const auto order = order_;
  if (!order) co_return failure(std::nullopt);
  co_return co_await inquiryFor(order, std::move(answer));
}

QCoro::Task<PaymentProcessResult> CartProvider::inquiryFor(std::shared_ptr<OrderEntity> order,
                                                           CitconResponse answer) {
  CitconInquiryRequest request;
  request.localTime = CitconPaymentProvider::localTime(Clock::instance().now());
  request.transactionId = answer.transaction_id;
  request.merchant = branchId_;

  auto expired = std::make_shared<bool>(false);
  Clock::instance().schedule(kInquiryLimitMs, nullptr, [expired] { *expired = true; });
  CitconResponse last;
  do {
    co_await Clock::instance().sleep(kInquiryEveryMs);
    last = co_await CitconPaymentProvider::inquiry(request);
  } while (last.code == "09" && last.result != "success" && !*expired);
  LogHelper::logInfo("citcon inquiry api response: " + jsonText(last.toJson()));

  if (last.result == "success") {
    if (last.code == "00") {
      qrPaid(order);
      co_return PaymentProcessResult{true, std::nullopt};
    }
    co_return failure(textOf(last.code));
  }
  if (last.result == "cancelled") co_return failure(QStringLiteral("CANCELLED"));
  if (last.code != "09") co_return failure(textOf(last.error_message));
  const CitconResponse cancelled = co_await CitconPaymentProvider::cancel(request);
  co_return failure(textOf(cancelled.error_message));
}

QCoro::Task<std::optional<CitconResponse>> CartProvider::citconCancel() {
  if (!citconResponse_) co_return std::nullopt;
  CitconInquiryRequest request;
  request.transactionId = citconResponse_->transaction_id;
  request.merchant = branchId_;
  co_return co_await CitconPaymentProvider::cancel(std::move(request));
}
