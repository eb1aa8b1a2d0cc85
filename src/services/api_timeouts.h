#pragma once

#include <cstdint>

// Per-request limits. The send time-out runs until the request body is sent, the receive
// time-out from then on and restarts whenever data arrives; the overall deadline ends the request
// however the server paces its answer (redirects included). An answer's head (status line and
// fields), and each interim answer's before it, must end within headMs of its first byte: the
// servers are on the kiosk's network, and only a body may be slow (how long a server takes to
// begin is the receive time-out's). An answer's body larger than maxBodyBytes, announced or
// received, fails the request. No request waits or reads without limit: 0 (or less) takes the
// default.
struct ApiTimeouts {
  static constexpr int defaultSendMs = 10000;
  static constexpr int defaultReceiveMs = 30000;
  static constexpr int defaultTotalMs = 60000;
  static constexpr std::int64_t defaultMaxBodyBytes = std::int64_t(1) << 20;
  static constexpr int defaultHeadMs = 5000;

  int sendMs = defaultSendMs;
  int receiveMs = defaultReceiveMs;
  // Never shorter than sendMs + receiveMs when given as 0: a long idle wait of its own keeps it.
  int totalMs = 0;
  std::int64_t maxBodyBytes = defaultMaxBodyBytes;
  int headMs = defaultHeadMs;

  // The limits of each road, for its requests to pass.
  static const ApiTimeouts filing;        // orders and invoices on the local server
  static const ApiTimeouts download;      // the store download: large, may be slow
  static const ApiTimeouts registration;  // the terminal registration on the local server
  static const ApiTimeouts print;         // order slips and receipts on the print server
  static const ApiTimeouts message;       // receipts sent through the messaging service
  static const ApiTimeouts qrPay;         // QR payment, inquiry and cancel through the proxy
  static const ApiTimeouts cardSale;      // the sale on the card terminal: the customer is at it
  static const ApiTimeouts cloud;         // staff log-in, branch and loyalty on the cloud API
  static const ApiTimeouts log;           // remote log lines: dropped soon so they never pile up
};

namespace api_bytes {
inline constexpr std::int64_t KiB = 1024;
inline constexpr std::int64_t MiB = 1024 * KiB;
}  // namespace api_bytes

// A store of 8,000 items is about 20 MB; the download keeps room for three times that.
inline constexpr ApiTimeouts ApiTimeouts::download{10000, 60000, 180000, 64 * api_bytes::MiB};
inline constexpr ApiTimeouts ApiTimeouts::filing{10000, 30000, 60000, 4 * api_bytes::MiB};
inline constexpr ApiTimeouts ApiTimeouts::registration{10000, 15000, 30000, 64 * api_bytes::KiB};
// The print server answers with the rendered picture.
inline constexpr ApiTimeouts ApiTimeouts::print{10000, 30000, 60000, 16 * api_bytes::MiB};
inline constexpr ApiTimeouts ApiTimeouts::message{10000, 30000, 60000, 1 * api_bytes::MiB};
inline constexpr ApiTimeouts ApiTimeouts::qrPay{10000, 30000, 45000, 1 * api_bytes::MiB};
// The terminal may take its two minutes; the deadline leaves it a little more. The answer says
// whether money was taken: its bound leaves room for outside texts of any sane size (the name on
// the card is cut when read), so an approval is not lost to a long one.
inline constexpr ApiTimeouts ApiTimeouts::cardSale{60, 120000, 150000, 4 * api_bytes::MiB};
// The log-in answer lists every branch of the company.
inline constexpr ApiTimeouts ApiTimeouts::cloud{10000, 30000, 60000, 4 * api_bytes::MiB};
inline constexpr ApiTimeouts ApiTimeouts::log{5000, 5000, 10000, 64 * api_bytes::KiB};
