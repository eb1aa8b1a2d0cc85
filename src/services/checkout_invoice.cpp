// The invoice of a paid order, built with its payment and posted to the local server, and the
// receipt message.

#include <QByteArrayView>
#include <QStringConverter>
#include <QStringDecoder>
#include <exception>
#include <optional>
#include <span>

#include "foundation/clock.h"
#include "generated/json/base/json_text.h"
#include "model/left_menu_promotions.h"
#include "model/left_menu_store.h"
#include "model/log_redaction.h"
#include "model/money_text.h"
#include "model/order_pricing.h"
#include "model/order_status.h"
#include "services/api_client.h"
#include "services/cart_log_records.h"
#include "services/cart_provider.h"
#include "services/checkout_payment.h"
#include "services/checkout_service.h"
#include "services/endpoints.h"
#include "services/kiosk_origin.h"
#include "services/kiosk_settings.h"
#include "services/log_helper.h"
#include "services/settings_keys.h"
#include "services/unbooked_journal.h"
#include "services/url_query.h"

namespace {

constexpr int kInvoiceAttempts = 2;
constexpr int kInvoiceRetryAfterMs = 2000;

// Failures that may not have reached the server's books: sent again.
bool worthRetrying(const ApiError& error) {
  switch (error.kind()) {
    case ApiError::Kind::Timeout:
    case ApiError::Kind::Connection:
      return true;
    case ApiError::Kind::Status:
      return error.status() >= 500;
    case ApiError::Kind::TooLarge:  // the server answered: it has the invoice
      return false;
  }
  return false;
}

// Whether the server answered the failed post (it did not take the invoice).
bool answered(const ApiError& error) {
  return error.kind() == ApiError::Kind::Status || error.kind() == ApiError::Kind::TooLarge;
}

std::string statusMessageJson(const ApiError& error) {
  const auto& response = error.response();
  if (!response || response->statusText.isEmpty()) return "null";
  return Json(response->statusText.toStdString()).dump();
}

// The invoice answer as the text kept under "orderNo", invalid sequences replaced. A leading
// byte-order mark is dropped and names the encoding of the rest, unless after a UTF-16 or UTF-32
// mark the rest reads as UTF-8 without a NUL: a server that put the mark before a UTF-8 number.
std::string answerText(QByteArrayView raw) {
  const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(raw);
  if (marked && *marked != QStringConverter::Utf8) {
    const qsizetype markSize =
        *marked == QStringConverter::Utf32LE || *marked == QStringConverter::Utf32BE ? 4 : 2;
    const QByteArrayView rest = raw.sliced(markSize);
    QStringDecoder asUtf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = asUtf8(rest);
    if (!asUtf8.hasError() && !rest.contains('\0')) return text.toStdString();
    QStringDecoder byMark(*marked, QStringConverter::Flag::Stateless);
    return QString(byMark(rest)).toStdString();
  }
  if (marked) raw = raw.sliced(3);
  return QString::fromUtf8(raw).toStdString();
}

std::string textOrNull(const rec::Text& text) { return text ? *text : std::string("null"); }

}  // namespace

// ---- invoice -------------------------------------------------------------------------------

void CheckoutService::_initInvoice(CheckoutPayment& payment) {
  OrderEntity& order = *payment.order;
  payment.invoices.clear();
  orders::calculateTotals(order, cart_.pricing());
  std::span<const std::shared_ptr<LeftmanuDataTaxes>> taxes;
  if (cart_.taxes()) taxes = *cart_.taxes();
  payment.invoice = InvoiceDtoInvoice::init(order, orders::anyInclusiveTax(taxes),
                                            kioskOrigin(settings_, clock_));
  payment.invoices.push_back(payment.invoice);
  payment.invoice->calculateTotals();
}

void CheckoutService::_finalizeOrderStatus(
    OrderEntity& order, const std::vector<std::shared_ptr<InvoiceDtoInvoice>>& invoices) {
  for (const auto& invoice : invoices)
    if (invoice && invoice->status == InvoiceDtoInvoice::kOpen) return;
  order.orderStatus = OrderStatus::paid;
}

QCoro::Task<bool> CheckoutService::completePayment(PaymentHandle payment,
                                                   std::int64_t paymentType) {
  if (paymentType == InvoiceDtoInvoice::kCardPayment) {
    LogHelper::logError("create invoice API: a card payment is booked by its card sale only");
    co_return false;
  }
  co_return co_await complete(std::move(payment), paymentType, std::nullopt);
}

QCoro::Task<bool> CheckoutService::completePayment(CardSteps, PaymentHandle payment,
                                                   std::optional<std::string> signature) {
  return complete(std::move(payment), InvoiceDtoInvoice::kCardPayment, std::move(signature));
}

// Everything it needs from the checkout and the cart is taken before the first wait; from then on
// it touches only its own payment, so it may run on after the cart has moved to the next order.
QCoro::Task<bool> CheckoutService::complete(PaymentHandle payment, std::int64_t paymentType,
                                            std::optional<std::string> signature) {
  if (!payment) co_return false;
  const auto order = payment->order;
  const auto transaction = payment->creditCardTransaction;
  if (paymentType == InvoiceDtoInvoice::kCardPayment && !transaction) {
    LogHelper::logError("create invoice API: no card transaction for the card payment");
    co_return false;
  }
  std::shared_ptr<InvoiceDtoEntity> dto;
  try {
    _initInvoice(*payment);
    const auto invoice = payment->invoice;
    if (paymentType == InvoiceDtoInvoice::kCardPayment) {
      transaction->signature = std::move(signature);
      transaction->invoiceId = invoice->id;
      transaction->invoiceNumber = order->seqNum;
      transaction->paymentId = "3";
      transaction->staffId = invoice->createdBy;
      transaction->invoiceType = invoice->status;
      transaction->creditTerminalType =
          settings_.getString(SettingsKeys::ccTerminalType) == "pax" ? 2 : 1;
      invoice->makePayment(paymentType, transaction->totalAmount.value_or(0.0), transaction);
    } else {
      invoice->makePayment(paymentType, order->totalAmt.value_or(0.0));
    }
    _finalizeOrderStatus(*order, payment->invoices);
    payment->invoiceDto = dto = InvoiceDtoEntity::init(order, payment->invoices);
  } catch (const std::exception& e) {
    LogHelper::logError(std::string("create invoice API exception: ") + e.what());
    co_return false;
  }
  LogHelper::logInfo("create invoice API:" + invoiceDtoForLog(*dto).dump());

  // The same bytes on every attempt: the ids in them let the server book the invoice only once.
  payment->invoiceBody = ApiBody::json(dto->toJson()).encoded();
  co_return co_await postInvoice(payment);
}

QCoro::Task<bool> CheckoutService::postInvoiceAgain(CardSteps, PaymentHandle payment) {
  if (!payment || !payment->invoiceDto || payment->invoiceBody.isEmpty()) co_return false;
  LogHelper::logInfo("create invoice API: the same invoice again: " +
                     (payment->invoice ? payment->invoice->id.value_or("") : std::string()));
  co_return co_await postInvoice(payment);
}

QCoro::Task<bool> CheckoutService::postInvoice(PaymentHandle payment) {
  const auto order = payment->order;
  const QByteArray body = payment->invoiceBody;
  payment->invoicePost = CheckoutPayment::InvoicePost::None;
  const QUrl url = joinUrl(endpoints_.localServer(), {"api", "invoices"});
  const ApiHeaders headers{
      {"company_id", QByteArray::fromStdString(cart_.companyId())},
      {"pos_id", QByteArray::fromStdString(settings_.getString(SettingsKeys::deviceId))}};

  std::optional<ApiResponse> response;
  for (int attempt = 1; attempt <= kInvoiceAttempts; ++attempt) {
    bool retry = false;
    payment->invoicePost = CheckoutPayment::InvoicePost::Refused;
    try {
      response = co_await api_.post(url, ApiBody::text(body), headers, ApiTimeouts::filing);
    } catch (const ApiError& error) {
      LogHelper::logError("error send invoice API:" + statusMessageJson(error));
      retry = worthRetrying(error);
      if (!answered(error)) payment->invoicePost = CheckoutPayment::InvoicePost::Unanswered;
    } catch (...) {
      LogHelper::logError("error send invoice API:null");
    }
    if (response || !retry || attempt == kInvoiceAttempts) break;
    try {
      co_await clock_.sleep(kInvoiceRetryAfterMs);
    } catch (const std::exception&) {
      break;  // the kiosk closes: the sale goes to the journal
    }
  }

  if (response) {
    LogHelper::logInfo("done payment call invoice API:" + numberAnswerForLog(*response));
    if (response->status == 200) {
      payment->invoicePost = CheckoutPayment::InvoicePost::Taken;
      journal_.localServerAnswered();
      if (order->orderStatus == OrderStatus::paid) {
        settings_.putString(SettingsKeys::orderNo, answerText(response->raw));
        co_return true;
      }
      if (order->orderStatus == OrderStatus::open) {
        settings_.putString(SettingsKeys::orderNo, answerText(response->raw));
        LogHelper::logInfo("Order not pay in full");
      }
      co_return false;
    }
    LogHelper::logError("error send invoice API:" +
                        Json(response->statusText.toStdString()).dump());
  }
  co_return false;
}

// Without an invoice (a sale approved for an order nobody books any more) the entry names no
// invoice id.
Json CheckoutService::unbookedEntry(const CheckoutPayment& payment) const {
  const OrderEntity& order = *payment.order;
  const InvoiceDtoEntity* dto = payment.invoiceDto.get();
  Json unbooked = Json::object();
  unbooked["invoiceId"] = dto && dto->invoices && !dto->invoices->empty() && dto->invoices->front()
                              ? Json(dto->invoices->front()->id.value_or(""))
                              : Json();
  unbooked["orderSeqNum"] = order.seqNum.value_or("");
  if (payment.creditCardTransaction)
    unbooked["transaction"] = redactedForLog(*payment.creditCardTransaction);
  else if (payment.citconResponse)
    unbooked["transaction"] =
        Json{{"transaction_id", payment.citconResponse->transaction_id.value_or("")}};
  unbooked["amount"] = order.totalAmt.value_or(0.0);
  unbooked["tip"] = order.tipsAmt.value_or(0.0);
  unbooked["moment"] = momentText();
  return unbooked;
}

std::string CheckoutService::momentText() const {
  return clock_.now().toUTC().toString(Qt::ISODateWithMs).toStdString();
}

// The QR payment was taken but no invoice was booked: kept until staff have its line, so it
// outlives a local server that is down and a restart.
void CheckoutService::journalUnbooked(CheckoutPayment& payment) {
  if (payment.journaled) return;
  payment.journaled = true;
  journal_.record(unbookedEntry(payment));
}

// ---- receipt message -----------------------------------------------------------------------

std::string CheckoutService::receiptMessage(const OrderEntity& order,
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

QCoro::Task<> CheckoutService::sendReceipt(std::shared_ptr<const OrderEntity> order,
                                           QString recipient, QString type) {
  if (!order) co_return;
  try {
    const auto branch = settings_.getObj([](const Json& json) {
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
    co_await api_.post(endpoints_.messageApi(), ApiBody::json(std::move(body)), {},
                       ApiTimeouts::message);
  } catch (const ApiError& error) {
    // The recipient stays out of the log.
    LogHelper::logError("error send receipt API:" + statusMessageJson(error));
  } catch (const std::exception& error) {
    LogHelper::logError(std::string("error send receipt: ") + error.what());
  }
}
