// Order filing on the local server, the cashier road and the QR set-up, and the receipt
// printing of an order and of a payment's invoice.

#include "services/checkout_service.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "generated/json/base/json_text.h"
#include "services/api_client.h"
#include "services/cart_log_records.h"
#include "services/cart_provider.h"
#include "services/checkout_payment.h"
#include "services/endpoints.h"
#include "services/log_helper.h"
#include "services/receipt_printer.h"
#include "services/unbooked_journal.h"
#include "services/url_query.h"

namespace {

struct RoadTexts {
  const char* create;
  const char* createFailed;
  const char* created;
};

// A whole JSON number; anything else means the server's answer cannot be trusted.
std::int64_t orderNumberOf(const Json& answer) {
  if (answer.is_number_integer()) return answer.get<std::int64_t>();
  if (answer.is_number_float()) {
    const double value = answer.get<double>();
    if (value == double(std::int64_t(value))) return std::int64_t(value);
  }
  throw std::runtime_error("the order answer is not a number");
}

}  // namespace

CheckoutService::CheckoutService(CartProvider& cart, ReceiptPrinter& printer, ApiClient& api,
                                 const Endpoints& endpoints, KioskSettings& settings,
                                 UnbookedJournal& journal, TranslationService& translations,
                                 Clock& clock)
    : cart_(cart),
      printer_(printer),
      api_(api),
      endpoints_(endpoints),
      settings_(settings),
      journal_(journal),
      translations_(translations),
      clock_(clock) {}

CheckoutService::~CheckoutService() = default;

// ---- receipt printing ----------------------------------------------------------------------

QCoro::Task<> CheckoutService::printOrderReceipt(std::shared_ptr<OrderEntity> order) {
  return printer_.printOrderReceipt(std::move(order), cart_.printerId());
}

QCoro::Task<> CheckoutService::printInvoiceReceipt(std::shared_ptr<const CheckoutPayment> payment) {
  return printer_.printInvoiceReceipt(payment ? payment->invoiceDto : nullptr, cart_.printerId());
}

// ---- order requests ------------------------------------------------------------------------

QCoro::Task<std::int64_t> CheckoutService::_createOrder(std::shared_ptr<OrderEntity> order) {
  if (!order) throw std::logic_error("no order");
  co_return co_await createOrderOf(std::move(order));
}

QCoro::Task<std::int64_t> CheckoutService::createOrderOf(std::shared_ptr<OrderEntity> order) {
  const QUrl url = joinUrl(endpoints_.localServer(), {"api", "Orders"});
  const ApiResponse response =
      co_await api_.post(url, ApiBody::json(order->toJson()), {}, ApiTimeouts::filing);
  LogHelper::logInfo("create order API response: " + numberAnswerForLog(response));
  journal_.localServerAnswered();
  co_return orderNumberOf(response.data);
}

QCoro::Task<std::int64_t> CheckoutService::updateOrderOf(std::shared_ptr<OrderEntity> order) {
  const QUrl url = joinUrl(endpoints_.localServer(),
                           {"api", "Orders", QString::fromStdString(order->id.value_or(""))});
  const ApiHeaders headers{{"company_id", QByteArray::fromStdString(cart_.companyId())},
                           {"pos_id", QByteArray::fromStdString(cart_.posId())}};
  const ApiResponse response =
      co_await api_.put(url, ApiBody::json(order->toJson()), headers, ApiTimeouts::filing);
  LogHelper::logInfo("update order API respone: " + numberAnswerForLog(response));
  journal_.localServerAnswered();
  co_return orderNumberOf(response.data);
}

// ---- order filing --------------------------------------------------------------------------

QCoro::Task<bool> CheckoutService::fileOrder(std::shared_ptr<OrderEntity> order, Road road) {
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

QCoro::Task<bool> CheckoutService::fileOrderOnce(std::shared_ptr<OrderEntity> order, Road road) {
  FilingOutcome outcome;
  std::erase_if(filings_, [](const Filing& filing) { return filing.order.expired(); });
  const auto inFlight = std::find_if(filings_.begin(), filings_.end(), [&](const Filing& filing) {
    return filing.order.lock() == order;
  });
  if (inFlight != filings_.end()) {
    // A double tap, or another road while this one files: one post, one outcome for all.
    const PendingResult<FilingOutcome> pending = inFlight->outcome;
    outcome = co_await pending;
  } else {
    PendingResult<FilingOutcome> pending;
    filings_.push_back({order, pending});
    try {
      outcome.filed = co_await fileOrder(order, road);
    } catch (...) {
      outcome.error = std::current_exception();
    }
    std::erase_if(filings_, [&](const Filing& filing) {
      return filing.order.expired() || filing.order.lock() == order;
    });
    pending.complete(outcome);
  }
  if (outcome.error) std::rethrow_exception(outcome.error);
  co_return outcome.filed;
}

// The cashier road and the QR set-up: a failed filing request is logged and answered false.
QCoro::Task<bool> CheckoutService::fileForCashier(PaymentHandle payment, Road road) {
  LogHelper::logInfo(road == Road::Cash ? "cash payment pressed on payment page"
                                        : "alipay pressed on payment page");
  if (!payment) co_return false;
  try {
    co_return co_await fileOrderOnce(payment->order, road);
  } catch (const std::exception& e) {
    LogHelper::logError(std::string("order filing exception: ") + e.what());
  } catch (...) {
    LogHelper::logError("order filing exception");
  }
  co_return false;
}

QCoro::Task<bool> CheckoutService::doCashPayment(PaymentHandle payment) {
  return fileForCashier(std::move(payment), Road::Cash);
}

QCoro::Task<bool> CheckoutService::doAlipay(PaymentHandle payment) {
  return fileForCashier(std::move(payment), Road::Alipay);
}
