#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated/json/base/json.h"
#include "services/checkout_payment.h"
#include "services/payment_process_result.h"
#include "services/pending_result.h"

class CartProvider;
class CheckoutService;
class UnbookedJournal;
struct OrderEntity;

// The owner of every card payment from its sale request to its booking: the sale attempts of the
// card screens, the payment's entry in the unbooked-sales journal, its approval and its one
// booking, whoever asks for it (the signature screen, the inactivity watchdog, a clear). It alone
// reaches the checkout's card steps (CheckoutService::CardSteps) and the journal's card entries;
// what it knows of a payment is kept in the payment (CheckoutPayment::cardSale).
//
// The entry (UnbookedJournal, keyed by the "eCRRefNum" sent) is on disk before the sale request
// goes out; when it cannot be written no sale is sent, and staff get a line. A readable approval
// turns it into the approved entry; a readable decline, cancel or "cannot reach", and a request
// that failed before its first byte went out, remove it (an entry an earlier attempt of the same
// ref left comes back); every other outcome keeps it as "outcome unknown" with its line for
// staff. The approved entry is held (no line) until the local server takes the booking, which
// removes it; a booking it did not take, and a sale still unbooked when the kiosk closes, hand
// the entry to the journal's lines.
//
// The cart's notice that an order was left (cleared or replaced) is the one answer to "is this
// still the cart's order?": an approved sale of the order with no booking started is booked at
// once without a signature, as the watchdog books it; one approved after its order was left goes
// to the journal's lines, with a line for staff.
//
// One booking per approved sale: while it runs every other call waits for it; once the local
// server has answered it (took the invoice, or refused it: then the sale is in the journal's
// lines, with the invoice it carried, and with the cashier), later calls give its answer and post
// nothing. A booking none of whose posts got an answer (both lost, the server unreachable) is
// posted again when asked again (the watchdog, a repeat), with the same invoice and bytes: the
// server may hold it already, and books an invoice id once, so the repeat neither books it twice
// nor leaves it unbooked; a repeat that gets through removes its entry.
class CardSale : public QObject {
  Q_OBJECT
 public:
  CardSale(CartProvider& cart, CheckoutService& checkout, UnbookedJournal& journal,
           QObject* parent = nullptr);

  // One sale attempt for the payment: the order filed, the entry written, the sale request.
  QCoro::Task<PaymentProcessResult> attempt(PaymentHandle payment);

  // Books the payment's approved sale (payment type 3) with the signature, as above. True when
  // the server took the invoice and the order is paid in full; false without a payment.
  QCoro::Task<bool> book(PaymentHandle payment, std::optional<std::string> signature);
  // The walk-away: the approved sale of the order the cart has not left, booked without a
  // signature; false without one.
  QCoro::Task<bool> bookUnsigned();
  // Whether a booking of the payment has started (in flight or ended).
  bool hasBooking(const PaymentHandle& payment) const;
  // Whether the cart has left the payment's order (cleared it or started another).
  bool isLeft(const PaymentHandle& payment) const;

  // The kiosk closes: every entry still held goes to the journal's lines, a sale whose request
  // has not ended as "outcome unknown".
  void close();

 Q_SIGNALS:
  // A booking has started; screens waiting on the same sale stop asking.
  void bookingStarted();

 private:
  // The payments whose sales are not settled yet: a request under way, or taken (or maybe
  // taken) and not booked. Kept alive here for the notice and the close.
  void keep(const PaymentHandle& payment);
  void settled(const PaymentHandle& payment);
  void orderLeft(const std::shared_ptr<OrderEntity>& order);
  // Writes the payment's entry held; whether it is on disk.
  bool hold(CheckoutPayment& payment, Json entry);
  // Hands the payment's entry to the journal's lines.
  void report(CheckoutPayment& payment, Json entry);
  // The entry an earlier attempt left (or none) in place of this attempt's.
  void restore(CheckoutPayment& payment, const Json& previous);
  // The entry of the approved sale as the payment holds it now (its invoice, its transaction,
  // this moment).
  Json approvedEntry(const CheckoutPayment& payment) const;
  void approvedAfterLeaving(CheckoutPayment& payment);
  // The first booking builds the invoice; again posts the one built before.
  QCoro::Task<> run(PaymentHandle payment, PendingResult<bool> answer,
                    std::optional<std::string> signature, bool again);

  CartProvider& cart_;
  CheckoutService& checkout_;
  UnbookedJournal& journal_;
  std::vector<PaymentHandle> unsettled_;
  std::vector<std::weak_ptr<OrderEntity>> left_;  // the orders the cart's notice named
};
