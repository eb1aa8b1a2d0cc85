#pragma once

#include <QByteArray>
#include <QMetaType>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generated/json/base/json.h"
#include "model/citcon_records.h"
#include "model/invoice_dto_entity.h"
#include "model/order_entity.h"
#include "services/pending_result.h"

class CardSale;

// One payment of one order, made by the session that starts its road (card, QR or the cashier)
// for the order it captured, and carried along the road as a value: the card sale's transaction,
// its journal entry and booking, the latest QR pay answer, the invoice the completion built and
// posts. A road still running for an earlier order (a QR booking finishing in the background, a
// late card approval) reads and writes only its own payment, never the next one's. Everything
// the payment's roads know of it is here.
struct CheckoutPayment {
  explicit CheckoutPayment(std::shared_ptr<OrderEntity> of) : order(std::move(of)) {}
  // The payment of the order, or nullptr without one.
  static std::shared_ptr<CheckoutPayment> of(std::shared_ptr<OrderEntity> order) {
    return order ? std::make_shared<CheckoutPayment>(std::move(order)) : nullptr;
  }

  const std::shared_ptr<OrderEntity> order;
  // Kept from a successful card sale until the customer has signed; a failed later attempt
  // leaves it in place. Set: the terminal approved the sale.
  std::shared_ptr<InvoiceDtoInvoicesPaymantListCreditCardTransactions> creditCardTransaction;
  // The card sale's own record of the payment, kept by the card sale (CardSale) alone: the ref
  // the terminal knows it by, its entry in the unbooked-sales journal and its booking.
  class CardSaleState {
    friend class CardSale;
    std::string eCRRefNum;  // sent by the last request; empty before the first
    Json entry;             // the journal's entry as last written; null: the journal holds none
    bool held = false;      // the entry is held (no line): the sale may still settle it
    // The booking, once one has started: running until done; done, it holds the server's answer
    // unless invoicePost is Unanswered (then it may be posted again).
    std::optional<PendingResult<bool>> booking;
  };
  CardSaleState cardSale;
  // Replaced by each QR pay answer and dropped when a new pay request starts, so it names the
  // transaction of the latest scan only; citconCancel cancels that transaction.
  std::optional<CitconResponse> citconResponse;
  // The booking of a paid QR payment: completed with the invoice's answer once it has run.
  PendingResult<bool> qrBooking;
  // Replaced by each completion: its invoices (the one invoice), the submission it posts and
  // the bytes posted (the same on every post of that submission).
  std::vector<std::shared_ptr<InvoiceDtoInvoice>> invoices;
  std::shared_ptr<InvoiceDtoInvoice> invoice;
  std::shared_ptr<InvoiceDtoEntity> invoiceDto;
  QByteArray invoiceBody;
  // How the last post of the submission ended.
  enum class InvoicePost {
    None,        // not posted (yet)
    Taken,       // HTTP 200, whether or not it pays the order in full
    Refused,     // the server answered otherwise
    Unanswered,  // no answer (no connection, a time-out): the server may have it
  };
  InvoicePost invoicePost = InvoicePost::None;
  // A QR payment is in the unbooked-sales journal: taken, and never booked by this kiosk.
  bool journaled = false;
};

using PaymentHandle = std::shared_ptr<CheckoutPayment>;
// Carried by a route's arguments from screen to screen.
Q_DECLARE_METATYPE(PaymentHandle)
