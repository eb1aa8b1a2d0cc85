#pragma once

#include <QString>
#include <optional>

// The outcome of a card or QR payment attempt. Card road: message is a translated text for the
// customer (absent on success) or "Something wrong with your order"; QR road: the proxy's code,
// its error_message, or "CANCELLED".
struct PaymentProcessResult {
  bool success = false;
  std::optional<QString> message;
  // Card road: the terminal may have taken the money, but its answer could not be read. Nothing
  // may try the card again; the customer settles at the cashier.
  bool unsettled = false;
};
