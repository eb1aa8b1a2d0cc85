#pragma once

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QUrl>
#include <string>

#include "model/citcon_records.h"

class ApiClient;
class Endpoints;

// The maker's proxy for Citcon QR payments: one POST per operation through the client, with the
// request record's JSON as the body, no extra headers and no time-outs. The answer must be a JSON
// object of texts; any other answer, a status outside 200-299 or no connection fails with the
// error.
class CitconPaymentProvider {
 public:
  // Logs "citcon api: " with the request (payment code left out) and "citcon api response: ".
  static QCoro::Task<CitconResponse> pay(ApiClient& api, const Endpoints& endpoints,
                                         CitconRequest request);
  static QCoro::Task<CitconResponse> inquiry(ApiClient& api, const Endpoints& endpoints,
                                             CitconInquiryRequest request);
  // Logs "citcon cancel api: " and "citcon cancel api response: ".
  static QCoro::Task<CitconResponse> cancel(ApiClient& api, const Endpoints& endpoints,
                                            CitconInquiryRequest request);

  // Local time without a zone: "2026-03-04T12:00:05.250".
  static std::string localTime(const QDateTime& time);
};
