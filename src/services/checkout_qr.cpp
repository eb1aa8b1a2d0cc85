// The QR road: the scanned code paid through the Citcon proxy, a pending payment asked after
// until it ends, and the invoice of a paid one completed in the background.

#include <exception>

#include "foundation/clock.h"
#include "generated/json/base/json_text.h"
#include "model/order_status.h"
#include "services/cart_provider.h"
#include "services/checkout_payment.h"
#include "services/checkout_service.h"
#include "services/citcon_payment_provider.h"
#include "services/detached_task.h"
#include "services/log_helper.h"

namespace {

constexpr int kInquiryEveryMs = 2000;
constexpr int kInquiryLimitMs = 60000;

PaymentProcessResult failure(std::optional<QString> message) { return {false, std::move(message)}; }

std::optional<QString> textOf(const rec::Text& text) {
  if (!text) return std::nullopt;
  return QString::fromStdString(*text);
}

// Hands the booking's answer to whoever waits for it; a booking that throws counts as failed.
QCoro::Task<> settleBooking(PendingResult<bool> booking, QCoro::Task<bool> task) {
  bool booked = false;
  try {
    booked = co_await std::move(task);
  } catch (...) {
    booking.complete(false);
    throw;
  }
  booking.complete(booked);
}

}  // namespace

// The invoice post runs on by itself with the payment it was started for; the customer's screen
// moves on meanwhile.
void CheckoutService::qrPaid(const PaymentHandle& payment) {
  payment->order->orderStatus = OrderStatus::paid;
  runDetached(nullptr, "QR payment invoice", settleBooking(payment->qrBooking, bookQr(payment)));
}

// An invoice the local server did not take keeps the paid payment in the journal.
QCoro::Task<bool> CheckoutService::bookQr(PaymentHandle payment) {
  const bool booked = co_await completePayment(payment, InvoiceDtoInvoice::kQrPayment);
  if (payment->invoicePost != CheckoutPayment::InvoicePost::Taken) journalUnbooked(*payment);
  co_return booked;
}

QCoro::Task<PaymentProcessResult> CheckoutService::proccessingCitconPayment(PaymentHandle payment,
                                                                            QString code) {
  if (!payment) co_return failure(std::nullopt);
  CitconRequest request;
  request.barcode = code.toStdString();
  request.currency = "USD";
  request.localTime = CitconPaymentProvider::localTime(clock_.now());
  request.total = payment->order->totalAmt;
  request.merchant = cart_.branchId();
  payment->citconResponse.reset();
  const CitconResponse answer =
      co_await CitconPaymentProvider::pay(api_, endpoints_, std::move(request));
  payment->citconResponse = answer;

  if (answer.result == "success") {
    // Paid only with code "00"; any other code is not booked.
    if (answer.code == "00") {
      qrPaid(payment);
      co_return PaymentProcessResult{true, std::nullopt};
    }
    co_return failure(textOf(answer.code));
  }
  if (answer.code != "09") co_return failure(textOf(answer.code));
  co_return co_await citconInquiry(payment, answer);
}

QCoro::Task<PaymentProcessResult> CheckoutService::citconInquiry(PaymentHandle payment,
                                                                 CitconResponse answer) {
  if (!payment) co_return failure(std::nullopt);
  CitconInquiryRequest request;
  request.localTime = CitconPaymentProvider::localTime(clock_.now());
  request.transactionId = answer.transaction_id;
  request.merchant = cart_.branchId();

  auto expired = std::make_shared<bool>(false);
  clock_.schedule(kInquiryLimitMs, nullptr, [expired] { *expired = true; });
  CitconResponse last;
  do {
    co_await clock_.sleep(kInquiryEveryMs);
    std::exception_ptr failed;
    try {
      last = co_await CitconPaymentProvider::inquiry(api_, endpoints_, request);
    } catch (...) {
      failed = std::current_exception();
    }
    if (failed) {
      // The payment may still go through at the proxy: cancelled once, as when time runs out,
      // and the road fails with the inquiry's error.
      try {
        co_await CitconPaymentProvider::cancel(api_, endpoints_, request);
      } catch (const std::exception& error) {
        LogHelper::logError(std::string("citcon cancel api exception: ") + error.what());
      }
      std::rethrow_exception(failed);
    }
  } while (last.code == "09" && last.result != "success" && !*expired);
  LogHelper::logInfo("citcon inquiry api response: " + jsonText(last.toJson()));

  if (last.result == "success") {
    if (last.code == "00") {
      qrPaid(payment);
      co_return PaymentProcessResult{true, std::nullopt};
    }
    co_return failure(textOf(last.code));
  }
  if (last.result == "cancelled") co_return failure(QStringLiteral("CANCELLED"));
  if (!last.code || last.code->empty()) {
    // An answer that names no code says nothing of the payment, which may still go through at
    // the proxy: cancelled once, as after a failed inquiry.
    try {
      co_await CitconPaymentProvider::cancel(api_, endpoints_, request);
    } catch (const std::exception& error) {
      LogHelper::logError(std::string("citcon cancel api exception: ") + error.what());
    }
    co_return failure(textOf(last.error_message));
  }
  if (last.code != "09") co_return failure(textOf(last.error_message));
  const CitconResponse cancelled =
      co_await CitconPaymentProvider::cancel(api_, endpoints_, request);
  co_return failure(textOf(cancelled.error_message));
}

QCoro::Task<std::optional<CitconResponse>> CheckoutService::citconCancel(PaymentHandle paid) {
  if (!paid || !paid->citconResponse) co_return std::nullopt;
  CitconInquiryRequest request;
  request.transactionId = paid->citconResponse->transaction_id;
  request.merchant = cart_.branchId();
  co_return co_await CitconPaymentProvider::cancel(api_, endpoints_, std::move(request));
}
