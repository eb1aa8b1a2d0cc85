#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QUrl>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated/json/base/json.h"
#include "services/checkout_payment.h"
#include "services/payment_process_result.h"
#include "services/pending_result.h"

class ApiClient;
class CartProvider;
class Clock;
class Endpoints;
class KioskSettings;
class ReceiptPrinter;
class TranslationService;
class UnbookedJournal;
struct LeftmanuDataBranches;

// Paying for an order: filing it on the local server, the card, QR and cashier roads, the
// invoice with its payment, the receipt message, and the receipt printing through the receipt
// printer. Every road works on the payment it is given (CheckoutPayment), made by the session
// that started it for the order it captured; the checkout keeps no payment of its own. None
// announces a change.
class CheckoutService {
 public:
  // Pays through api at the addresses of endpoints, prints through printer, keeps the sales it
  // could not book in journal, reads the store's lookups and ids from cart and the terminal and
  // the branch from settings, words the card road's failures in translations and waits on clock;
  // each outlives the checkout.
  CheckoutService(CartProvider& cart, ReceiptPrinter& printer, ApiClient& api,
                  const Endpoints& endpoints, KioskSettings& settings, UnbookedJournal& journal,
                  TranslationService& translations, Clock& clock);
  ~CheckoutService();
  CheckoutService(const CheckoutService&) = delete;
  CheckoutService& operator=(const CheckoutService&) = delete;

  // ---- the card road's steps (checkout_card.cpp, checkout_invoice.cpp) ----------------------
  // Reached only by the card sale (CardSale), the one owner of each card payment, its journal
  // entry and its booking: each step asks for this key, which only the card sale can make.
  class CardSteps {
    friend class CardSale;
    CardSteps() = default;
  };
  // Files the payment's order for a card sale (created while its seqNum is "0", updated
  // afterwards): nullopt when the sale may go on, else its failure (no terminal type set, with a
  // line for staff; the order not filed).
  QCoro::Task<std::optional<PaymentProcessResult>> fileForCardSale(CardSteps,
                                                                   PaymentHandle payment);
  // The failure of a sale for an order that went wrong (not filed, or left meanwhile).
  static PaymentProcessResult orderProblem();
  // The sale request as it is sent: what the entry of the sale holds.
  struct CardSaleRequest {
    QUrl url;
    Json body;
    std::string eCRRefNum;
    double amount = 0.0;
    double tip = 0.0;
  };
  // What came of a sale request.
  enum class CardSaleOutcome {
    NotSent,   // nothing of it went out: no terminal type, writeAhead said no, or the request
               // failed before its first byte was written (the terminal cannot have seen it)
    Approved,  // a readable approval (any statusID): the payment holds its transaction
    Refused,   // a readable decline, cancel or "cannot reach": the terminal took nothing
    Unknown,   // anything else once sent: the terminal may have taken the money
  };
  struct CardSaleAnswer {
    CardSaleOutcome outcome = CardSaleOutcome::NotSent;
    PaymentProcessResult result;
  };
  // Called with the request just before it goes out; false keeps it from going.
  using WriteAhead = std::function<bool(const CardSaleRequest&)>;
  // The sale request of the payment's order on the terminal, once writeAhead has allowed it.
  // An approval keeps the transaction in the payment until the customer has signed.
  QCoro::Task<CardSaleAnswer> sendCardSale(CardSteps, PaymentHandle payment, WriteAhead writeAhead);
  // Builds the invoice of the payment's approved card sale (payment type 3) with the signature
  // and posts it, as completePayment does; a new invoice id at each call.
  QCoro::Task<bool> completePayment(CardSteps, PaymentHandle payment,
                                    std::optional<std::string> signature);
  // Posts the invoice the payment's last completion built, the same bytes (so the server books
  // it once under its id), and answers as completePayment; false when none was built.
  QCoro::Task<bool> postInvoiceAgain(CardSteps, PaymentHandle payment);

  // ---- payment roads (checkout_qr.cpp, checkout_service.cpp) -------------------------------
  // Each files the payment's order first: created while its seqNum is "0", updated afterwards.
  // Payment at the cashier: only files the order. False when it could not be filed.
  QCoro::Task<bool> doCashPayment(PaymentHandle payment);
  // Files the order before a QR payment. False when it could not be filed.
  QCoro::Task<bool> doAlipay(PaymentHandle payment);
  // Pays with the scanned code; a pending payment is asked after every 2 s for up to 60 s, then
  // cancelled. Success completes the invoice in the background (the payment's qrBooking).
  QCoro::Task<PaymentProcessResult> proccessingCitconPayment(PaymentHandle payment, QString code);
  // The asking after a pending pay answer that proccessingCitconPayment goes on with.
  QCoro::Task<PaymentProcessResult> citconInquiry(PaymentHandle payment, CitconResponse answer);
  // Cancels the transaction of the payment's latest QR pay answer; nothing is sent without one.
  QCoro::Task<std::optional<CitconResponse>> citconCancel(PaymentHandle payment);

  // ---- order filing (checkout_service.cpp) ------------------------------------------------
  // The order's sequence number from the local server; 0 when it was not created.
  QCoro::Task<std::int64_t> _createOrder(std::shared_ptr<OrderEntity> order);

  // ---- invoice and receipt message (checkout_invoice.cpp) ----------------------------------
  // Builds the invoice with its payment (11 QR) and posts it. True when the server took it and
  // the order is paid in full. A post that does not reach the server or gets a server error is
  // sent once more, unchanged. It builds the invoice anew at each call (a new invoice id). What
  // becomes of a payment the server did not take is its road's: a paid QR payment goes to the
  // journal. A card payment (3) is booked only by its card sale (CardSale): refused here.
  QCoro::Task<bool> completePayment(PaymentHandle payment, std::int64_t paymentType);
  // The plain-text receipt of the order by text message ("text") or e-mail ("email").
  QCoro::Task<> sendReceipt(std::shared_ptr<const OrderEntity> order, QString recipient,
                            QString type);
  // The receipt message of the order for the branch.
  static std::string receiptMessage(const OrderEntity& order, const LeftmanuDataBranches& branch);

  // ---- receipt printing ---------------------------------------------------------------------
  // The order slip of the order.
  QCoro::Task<> printOrderReceipt(std::shared_ptr<OrderEntity> order);
  // The receipt of the payment's invoice; nothing without one.
  QCoro::Task<> printInvoiceReceipt(std::shared_ptr<const CheckoutPayment> payment);

  // The journal entry of a payment taken but not booked, with its invoice when one was built and
  // its card transaction when it was a card sale; "moment" is now.
  Json unbookedEntry(const CheckoutPayment& payment) const;
  // The clock's present moment as the journal keeps it (UTC, ISO 8601 with milliseconds).
  std::string momentText() const;

 private:
  enum class Road { Card, Cash, Alipay };
  // Files the order for a road; the error of a failed request propagates.
  QCoro::Task<bool> fileOrder(std::shared_ptr<OrderEntity> order, Road road);
  // fileOrder of the order, or the outcome of the filing already in flight for it.
  QCoro::Task<bool> fileOrderOnce(std::shared_ptr<OrderEntity> order, Road road);
  QCoro::Task<std::int64_t> createOrderOf(std::shared_ptr<OrderEntity> order);
  QCoro::Task<std::int64_t> updateOrderOf(std::shared_ptr<OrderEntity> order);
  QCoro::Task<bool> fileForCashier(PaymentHandle payment, Road road);
  // The request of the payment's order; nullopt without a terminal type.
  std::optional<CardSaleRequest> cardSaleRequest(const CheckoutPayment& payment) const;
  // Builds the invoice with the payment of the type and posts it.
  QCoro::Task<bool> complete(PaymentHandle payment, std::int64_t paymentType,
                             std::optional<std::string> signature);
  // Posts the invoice built by the payment's last completion (with its one retry) and answers as
  // completePayment.
  QCoro::Task<bool> postInvoice(PaymentHandle payment);
  void qrPaid(const PaymentHandle& payment);
  // completePayment of a paid QR payment; one the server did not take goes to the journal.
  QCoro::Task<bool> bookQr(PaymentHandle payment);
  // Keeps a paid QR payment the server did not take in the journal; once per payment.
  void journalUnbooked(CheckoutPayment& payment);
  // Whether no terminal type is set outside testing mode; then a line goes to staff.
  bool terminalTypeMissing() const;
  void _initInvoice(CheckoutPayment& payment);
  static void _finalizeOrderStatus(OrderEntity& order,
                                   const std::vector<std::shared_ptr<InvoiceDtoInvoice>>& invoices);

  CartProvider& cart_;
  ReceiptPrinter& printer_;
  ApiClient& api_;
  const Endpoints& endpoints_;
  KioskSettings& settings_;
  UnbookedJournal& journal_;
  TranslationService& translations_;
  Clock& clock_;

  // The filings of orders on the local server while they are in flight: every road that files
  // the same order meanwhile (a double tap, another road) waits for it instead of posting the
  // order again.
  struct FilingOutcome {
    bool filed = false;
    std::exception_ptr error;
  };
  struct Filing {
    std::weak_ptr<OrderEntity> order;
    PendingResult<FilingOutcome> outcome;
  };
  std::vector<Filing> filings_;
};
