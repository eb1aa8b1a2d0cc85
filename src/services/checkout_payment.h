#pragma once

#include <QByteArray>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "model/citcon_records.h"
#include "model/invoice_dto_entity.h"
#include "model/order_entity.h"
#include "services/pending_result.h"

// The invoice booked for one approved card transaction: built once, then posted (again, with
// the same bytes) by every completion for that transaction, so the sale is booked under one
// invoice id whoever completes it (the signature screen, the watchdog, a repeat).
struct CardBooking {
  std::shared_ptr<InvoiceDtoInvoicesPaymantListCreditCardTransactions> transaction;
  std::shared_ptr<InvoiceDtoEntity> dto;
  QByteArray body;
  // While a post is in flight: its result, for every completion that comes meanwhile.
  std::optional<PendingResult<bool>> inFlight;
  // Once the server took the invoice: the completion's answer, repeated to later callers.
  std::optional<bool> answer;
};

// One payment of one order, carried along its road: the card sale's transaction, the latest QR
// pay answer and the invoice the completion built and posts. The roads hold it by shared_ptr, so
// a road still running for an earlier order (a QR booking finishing in the background) reads and
// writes only its own order's payment, never the next one's.
struct CheckoutPayment {
  std::shared_ptr<OrderEntity> order;
  // Kept from a successful card sale until the customer has signed; a failed later attempt
  // leaves it in place.
  std::shared_ptr<InvoiceDtoInvoicesPaymantListCreditCardTransactions> creditCardTransaction;
  // Replaced by each QR pay answer and dropped when a new pay request starts, so it names the
  // transaction of the latest scan only; citconCancel cancels that transaction.
  std::optional<CitconResponse> citconResponse;
  // The booking of a paid QR payment: completed with the invoice's answer once it has run.
  PendingResult<bool> qrBooking;
  // Replaced by each completion: its invoices (the one invoice) and the submission it posts.
  std::vector<std::shared_ptr<InvoiceDtoInvoice>> invoices;
  std::shared_ptr<InvoiceDtoInvoice> invoice;
  std::shared_ptr<InvoiceDtoEntity> invoiceDto;
  // The booking of the card transaction above, once a completion has built it.
  std::shared_ptr<CardBooking> cardBooking;

  // The filing of the order on the local server while one is in flight: every road that files
  // the order meanwhile waits for it instead of posting the order again.
  struct FilingOutcome {
    bool filed = false;
    std::exception_ptr error;
  };
  std::optional<PendingResult<FilingOutcome>> filing;
  // The payment is in the unbooked-sales journal: taken, and never booked by this kiosk.
  bool journaled = false;
};
