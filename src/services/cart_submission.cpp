// Filing the order on the local server, the invoice post and the receipt message.

#include <exception>
#include <span>
#include <stdexcept>

#include "generated/json/base/json_text.h"
#include "model/log_redaction.h"
#include "model/money_text.h"
#include "model/order_pricing.h"
#include "services/api_client.h"
#include "services/base_url.h"
#include "services/cart_log_records.h"
#include "services/cart_provider.h"
#include "services/clock.h"
#include "services/log_helper.h"
#include "services/settings_keys.h"
#include "services/sp_util.h"

namespace {

constexpr std::int64_t kOrderOpen = 1;
constexpr std::int64_t kOrderPaid = 2;
constexpr int kInvoiceAttempts = 2;
constexpr int kInvoiceRetryAfterMs = 2000;
// The local server answers within seconds; a post left hanging is sent again.
constexpr ApiTimeouts kInvoiceTimeouts{10000, 30000};

// A whole JSON number; anything else means the server's answer cannot be trusted.
std::int64_t orderNumberOf(const Json& answer) {
  if (answer.is_number_integer()) return answer.get<std::int64_t>();
  if (answer.is_number_float()) {
    const double value = answer.get<double>();
    if (value == double(std::int64_t(value))) return std::int64_t(value);
  }
  throw std::runtime_error("the order answer is not a number: " + jsonText(answer));
}

// Failures that may not have reached the server's books: sent again.
bool worthRetrying(const ApiError& error) {
  switch (error.kind()) {
    case ApiError::Kind::Timeout:
    case ApiError::Kind::Connection:
      return true;
    case ApiError::Kind::Status:
      return error.status() >= 500;
  }
  return false;
}

std::string statusMessageJson(const ApiError& error) {
  const auto& response = error.response();
  if (!response || response->statusText.isEmpty()) return "null";
  return Json(response->statusText.toStdString()).dump();
}

std::string textOrNull(const rec::Text& text) { return text ? *text : std::string("null"); }

}  // namespace

// ---- order requests ----------------------------------------------------------------------

QCoro::Task<std::int64_t> CartProvider::_createOrder() {
  const auto order = order_;
  if (!order) throw std::logic_error("no order");
  co_return co_await createOrderOf(order);
}

QCoro::Task<std::int64_t> CartProvider::_updateOrder() {
  const auto order = order_;
  if (!order) throw std::logic_error("no order");
  co_return co_await updateOrderOf(order);
}

QCoro::Task<std::int64_t> CartProvider::createOrderOf(std::shared_ptr<OrderEntity> order) {
  const QUrl url = BaseUrl::join(BaseUrl::localServer(), {"api", "Orders"});
  const ApiResponse response = co_await apiClient().post(url, ApiBody::json(order->toJson()));
  LogHelper::logInfo("create order API response: " + jsonText(response.data));
  co_return orderNumberOf(response.data);
}

QCoro::Task<std::int64_t> CartProvider::updateOrderOf(std::shared_ptr<OrderEntity> order) {
  const QUrl url = BaseUrl::join(BaseUrl::localServer(),
                                 {"api", "Orders", QString::fromStdString(order->id.value_or(""))});
  const ApiHeaders headers{{"company_id", QByteArray::fromStdString(companyId_)},
                           {"pos_id", QByteArray::fromStdString(posId_)}};
  const ApiResponse response =
      co_await apiClient().put(url, ApiBody::json(order->toJson()), headers);
  LogHelper::logInfo("update order API respone: " + jsonText(response.data));
  co_return orderNumberOf(response.data);
}

// ---- invoice -----------------------------------------------------------------------------

void CartProvider::_initInvoice(OrderEntity& order) {
  invoices_.clear();
  orders::calculateTotals(order, pricing());
  std::span<const std::shared_ptr<LeftmanuDataTaxes>> taxes;
  if (taxes_) taxes = *taxes_;
  invoice_ = InvoiceDtoInvoice::init(order, orders::anyInclusiveTax(taxes));
  invoices_.push_back(invoice_);
  invoice_->calculateTotals();
}

void CartProvider::_finalizeOrderStatus(
    OrderEntity& order, const std::vector<std::shared_ptr<InvoiceDtoInvoice>>& invoices) {
  for (const auto& invoice : invoices)
    if (invoice && invoice->status == InvoiceDtoInvoice::kOpen) return;
  order.orderStatus = kOrderPaid;
}

QCoro::Task<bool> CartProvider::completePayment(std::int64_t paymentType,
                                                std::optional<std::string> signature) {
  return completePaymentFor(order_, paymentType, std::move(signature));
}

QCoro::Task<bool> CartProvider::completePaymentFor(std::shared_ptr<OrderEntity> order,
                                                   std::int64_t paymentType,
                                                   std::optional<std::string> signature) {
  if (!order) co_return false;
  const auto transaction = creditCardTransaction_;
  if (paymentType == InvoiceDtoInvoice::kCardPayment && !transaction) {
    LogHelper::logError("create invoice API: no card transaction for the card payment");
    co_return false;
  }
  std::shared_ptr<InvoiceDtoEntity> dto;
  try {
    _initInvoice(*order);
    const auto invoice = invoice_;
    if (paymentType == InvoiceDtoInvoice::kCardPayment) {
      transaction->signature = std::move(signature);
      transaction->invoiceId = invoice->id;
      transaction->invoiceNumber = order->seqNum;
      transaction->paymentId = "3";
      transaction->staffId = invoice->createdBy;
      transaction->invoiceType = invoice->status;
      transaction->creditTerminalType =
          SpUtil::getString(SettingsKeys::ccTerminalType) == "pax" ? 2 : 1;
      invoice->makePayment(paymentType, transaction->totalAmount.value_or(0.0), transaction);
    } else {
      invoice->makePayment(paymentType, order->totalAmt.value_or(0.0));
    }
    _finalizeOrderStatus(*order, invoices_);
    invoiceDto_ = dto = InvoiceDtoEntity::init(order, invoices_);
  } catch (const std::exception& e) {
    LogHelper::logError(std::string("create invoice API exception: ") + e.what());
    co_return false;
  }
  LogHelper::logInfo("create invoice API:" + invoiceDtoForLog(*dto).dump());

  // The same bytes on every attempt: the ids in them let the server book the invoice only once.
  const QByteArray body = ApiBody::json(dto->toJson()).encoded();
  const QUrl url = BaseUrl::join(BaseUrl::localServer(), {"api", "invoices"});
  const ApiHeaders headers{
      {"company_id", QByteArray::fromStdString(companyId_)},
      {"pos_id", QByteArray::fromStdString(SpUtil::getString(SettingsKeys::deviceId))}};

  std::optional<ApiResponse> response;
  for (int attempt = 1; attempt <= kInvoiceAttempts && !response; ++attempt) {
    bool retry = false;
    try {
      response = co_await apiClient().post(url, ApiBody::text(body), headers, kInvoiceTimeouts);
    } catch (const ApiError& error) {
      LogHelper::logError("error send invoice API:" + statusMessageJson(error));
      retry = worthRetrying(error);
    } catch (...) {
      LogHelper::logError("error send invoice API:null");
    }
    if (!response && (!retry || attempt == kInvoiceAttempts)) break;
    if (!response) co_await Clock::instance().sleep(kInvoiceRetryAfterMs);
  }

  if (response) {
    LogHelper::logInfo("done payment call invoice API:" + jsonText(response->data));
    if (response->status == 200) {
      if (order->orderStatus == kOrderPaid) {
        SpUtil::putString(SettingsKeys::orderNo, response->raw.toStdString());
        co_return true;
      }
      if (order->orderStatus == kOrderOpen) {
        SpUtil::putString(SettingsKeys::orderNo, response->raw.toStdString());
        LogHelper::logInfo("Order not pay in full");
      }
      co_return false;
    }
    LogHelper::logError("error send invoice API:" +
                        Json(response->statusText.toStdString()).dump());
  }

  // The payment was taken but no invoice was booked: name it so staff can reconcile it.
  Json unbooked = Json::object();
  unbooked["invoiceId"] = dto->invoices && !dto->invoices->empty() && dto->invoices->front()
                              ? Json(dto->invoices->front()->id.value_or(""))
                              : Json();
  unbooked["orderSeqNum"] = order->seqNum.value_or("");
  unbooked["paymentType"] = paymentType;
  if (paymentType == InvoiceDtoInvoice::kCardPayment)
    unbooked["transaction"] = redactedForLog(*transaction);
  else if (citconResponse_)
    unbooked["transaction_id"] = citconResponse_->transaction_id.value_or("");
  unbooked["amount"] = order->totalAmt.value_or(0.0);
  LogHelper::logError("invoice not booked for a taken payment: " + jsonText(unbooked));
  co_return false;
}

// ---- receipt message ---------------------------------------------------------------------

std::string CartProvider::receiptMessage(const OrderEntity& order,
                                         const LeftmanuDataBranches& branch) {
  std::string items;
  for (const auto& line : order.getNonDeletedDetails())
    items += std::to_string(line->qty.value_or(0)) + "x " + textOrNull(line->name) + "\n ";
  const auto amount = [](const rec::Real& value) { return fixed2Text(value.value_or(0.0)); };
  const std::string hyphens(18, '-');
  return "Thank you for visiting " + textOrNull(branch.name) + " \n \n Order# " +
         textOrNull(order.seqNum) + " \n \n " + items + " " + hyphens + "\n Subtotal: $ " +
         amount(order.subtotalAmt) + " \n Tax: $ " + amount(order.totalTaxAmt) + " \n Tips: $ " +
         amount(order.tipsAmt) + " \n Total: $ " + amount(order.totalAmt) + " \n " + hyphens +
         "\n " + textOrNull(branch.name) + ".\n " + textOrNull(branch.street) + " \n " +
         textOrNull(branch.phone);
}

QCoro::Task<> CartProvider::sendReceipt(QString recipient, QString type) {
  const auto order = order_;
  if (!order) co_return;
  try {
    const auto branch = SpUtil::getObj([](const Json& json) {
      LeftmanuDataBranches record;
      record.fromJson(json);
      return record;
    });
    if (!branch) co_return;
    Json body = Json::object();
    body["type"] = type.toStdString();
    body["to"] = recipient.toStdString();
    body["message"] = receiptMessage(*order, *branch);
    body["subject"] = " Sales receipt";
    co_await apiClient().post(BaseUrl::messageApi(), ApiBody::json(std::move(body)));
  } catch (const ApiError& error) {
    // The recipient stays out of the log.
    LogHelper::logError("error send receipt API:" + statusMessageJson(error));
  } catch (const std::exception& error) {
    LogHelper::logError(std::string("error send receipt: ") + error.what());
  }
}
