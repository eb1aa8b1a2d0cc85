#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/citcon_records.h"
#include "model/invoice_dto_entity.h"
#include "model/order_entity.h"
#include "services/pending_result.h"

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
};
