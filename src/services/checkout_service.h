#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/payment_process_result.h"

class ApiClient;
class CartProvider;
class Clock;
class ReceiptPrinter;
class TranslationService;
class UnbookedJournal;
struct CardBooking;
struct CheckoutPayment;
struct CitconResponse;
struct InvoiceDtoEntity;
struct InvoiceDtoInvoice;
struct InvoiceDtoInvoicesPaymantListCreditCardTransactions;
struct LeftmanuDataBranches;
struct OrderEntity;

// Paying for the cart's order: filing it on the local server, the card, QR and cashier roads,
// the invoice with its payment, the receipt message, and the receipt printing through the
// receipt printer. Every operation works on the cart's order as it is when the operation starts;
// each order's payment state travels with its road (CheckoutPayment). None announces a change.
class CheckoutService {
 public:
  // Pays for the cart's order through api, prints through printer, keeps the sales it could not
  // book in journal, words the card road's failures in translations and waits on clock; each
  // outlives the checkout.
  CheckoutService(CartProvider& cart, ReceiptPrinter& printer, ApiClient& api,
                  UnbookedJournal& journal, TranslationService& translations, Clock& clock);
  ~CheckoutService();
  CheckoutService(const CheckoutService&) = delete;
  CheckoutService& operator=(const CheckoutService&) = delete;

  // ---- payment roads (checkout_card.cpp, checkout_qr.cpp, checkout_service.cpp) -----------
  // Each files the order first: created while its seqNum is "0", updated afterwards.
  // The card sale; success keeps the transaction until the customer has signed.
  QCoro::Task<PaymentProcessResult> doCCPayment();
  QCoro::Task<PaymentProcessResult> _processCreditCard();
  // Payment at the cashier: only files the order. False when it could not be filed.
  QCoro::Task<bool> doCashPayment();
  // Files the order before a QR payment. False when it could not be filed.
  QCoro::Task<bool> doAlipay();
  // Pays with the scanned code; a pending payment is asked after every 2 s for up to 60 s, then
  // cancelled. Success completes the invoice in the background.
  QCoro::Task<PaymentProcessResult> proccessingCitconPayment(QString code);
  QCoro::Task<PaymentProcessResult> citconInquiry(CitconResponse answer);
  // Cancels the transaction of the order's latest QR pay answer; nothing is sent without one.
  QCoro::Task<std::optional<CitconResponse>> citconCancel();

  // ---- order filing (checkout_service.cpp) ------------------------------------------------
  // The order's sequence number from the local server; 0 when it was not created.
  QCoro::Task<std::int64_t> _createOrder();
  QCoro::Task<std::int64_t> _updateOrder();

  // ---- invoice and receipt message (checkout_invoice.cpp) ----------------------------------
  // Builds the invoice with its payment (3 card, 11 QR) and posts it. True when the server took
  // it and the order is paid in full. A post that does not reach the server or gets a server
  // error is sent once more, unchanged.
  QCoro::Task<bool> completePayment(std::int64_t paymentType,
                                    std::optional<std::string> signature = std::nullopt);
  // The plain-text receipt by text message ("text") or e-mail ("email").
  QCoro::Task<> sendReceipt(QString recipient, QString type);
  // The receipt message of the order for the branch.
  static std::string receiptMessage(const OrderEntity& order, const LeftmanuDataBranches& branch);

  // ---- receipt printing ---------------------------------------------------------------------
  // The order slip of the cart's order.
  QCoro::Task<> printOrderReceipt();
  // The receipt of the latest completion's invoice (invoiceDto), also after the cart moved on.
  QCoro::Task<> printInvoiceReceipt();

  // The kiosk closes, its requests ended: an approved card sale that no booking has started for
  // goes to the unbooked-sales journal.
  void close();

  // ---- payment state ------------------------------------------------------------------------
  // The payment of the cart's order; nullptr until a road has started for it.
  std::shared_ptr<const CheckoutPayment> payment() const;
  // Of payment(): empty when there is none.
  std::shared_ptr<InvoiceDtoInvoicesPaymantListCreditCardTransactions> creditCardTransaction()
      const;
  std::optional<CitconResponse> citconResponse() const;
  std::vector<std::shared_ptr<InvoiceDtoInvoice>> invoices() const;
  std::shared_ptr<InvoiceDtoInvoice> invoice() const;
  // The submission of the latest completion, whichever order it was for: what
  // printInvoiceReceipt prints.
  std::shared_ptr<InvoiceDtoEntity> invoiceDto() const;

 private:
  enum class Road { Card, Cash, Alipay };
  // The cart's order's payment, made when the order has none yet; nullptr without an order.
  std::shared_ptr<CheckoutPayment> paymentOfCart();
  // Files the order for a road; the error of a failed request propagates.
  QCoro::Task<bool> fileOrder(std::shared_ptr<OrderEntity> order, Road road);
  // fileOrder of the payment's order, or the outcome of the filing already in flight for it.
  QCoro::Task<bool> fileOrderOnce(std::shared_ptr<CheckoutPayment> payment, Road road);
  QCoro::Task<std::int64_t> createOrderOf(std::shared_ptr<OrderEntity> order);
  QCoro::Task<std::int64_t> updateOrderOf(std::shared_ptr<OrderEntity> order);
  QCoro::Task<bool> fileForCashier(Road road);
  QCoro::Task<PaymentProcessResult> processCreditCardFor(std::shared_ptr<CheckoutPayment> payment);
  QCoro::Task<PaymentProcessResult> inquiryFor(std::shared_ptr<CheckoutPayment> payment,
                                               CitconResponse answer);
  QCoro::Task<bool> completePaymentFor(std::shared_ptr<CheckoutPayment> payment,
                                       std::int64_t paymentType,
                                       std::optional<std::string> signature);
  // Posts the invoice built by a completion (with its one retry) and answers as completePayment.
  QCoro::Task<bool> postInvoice(std::shared_ptr<CheckoutPayment> payment,
                                std::shared_ptr<InvoiceDtoEntity> dto, QByteArray body,
                                std::int64_t paymentType, std::shared_ptr<CardBooking> booking);
  void qrPaid(const std::shared_ptr<CheckoutPayment>& payment);
  // Keeps a payment taken but not booked in the journal, with its invoice when one was built and
  // its card transaction when it was a card sale.
  void journalUnbooked(CheckoutPayment& payment, const InvoiceDtoEntity* dto,
                       const InvoiceDtoInvoicesPaymantListCreditCardTransactions* transaction);
  void _initInvoice(CheckoutPayment& payment);
  static void _finalizeOrderStatus(OrderEntity& order,
                                   const std::vector<std::shared_ptr<InvoiceDtoInvoice>>& invoices);

  CartProvider& cart_;
  ReceiptPrinter& printer_;
  ApiClient& api_;
  UnbookedJournal& journal_;
  TranslationService& translations_;
  Clock& clock_;
  std::shared_ptr<CheckoutPayment> current_;       // of the order a road last started for
  std::shared_ptr<CheckoutPayment> lastInvoiced_;  // of the latest completion
};
