#pragma once

// Per-request time-outs in milliseconds. The send time-out runs until the request body is sent,
// the receive time-out from then on and restarts whenever data arrives. No request waits without
// limit: 0 (or less) takes the default of that phase.
struct ApiTimeouts {
  static constexpr int defaultSendMs = 10000;
  static constexpr int defaultReceiveMs = 30000;

  int sendMs = defaultSendMs;
  int receiveMs = defaultReceiveMs;

  // The time-outs of each road, for its requests to pass.
  static const ApiTimeouts filing;    // order, cash and invoice filing on the local server
  static const ApiTimeouts download;  // the store download at start-up: large, may be slow
  static const ApiTimeouts print;     // order slips and receipts on the print server
  static const ApiTimeouts message;   // receipts sent through the messaging service
  static const ApiTimeouts qrPay;     // QR payment, inquiry and cancel through the proxy
  static const ApiTimeouts cardSale;  // the sale on the card terminal: the customer is at it
  static const ApiTimeouts log;       // remote log lines: dropped soon so they never pile up
};

inline constexpr ApiTimeouts ApiTimeouts::filing{10000, 30000};
inline constexpr ApiTimeouts ApiTimeouts::download{10000, 60000};
inline constexpr ApiTimeouts ApiTimeouts::print{10000, 30000};
inline constexpr ApiTimeouts ApiTimeouts::message{10000, 30000};
inline constexpr ApiTimeouts ApiTimeouts::qrPay{10000, 30000};
inline constexpr ApiTimeouts ApiTimeouts::cardSale{60, 120000};
inline constexpr ApiTimeouts ApiTimeouts::log{5000, 5000};
