#include "services/citcon_payment_provider.h"

#include "generated/json/base/json_text.h"
#include "model/log_redaction.h"
#include "services/api_client.h"
#include "services/endpoints.h"
#include "services/log_helper.h"
#include "services/url_query.h"

namespace {

QCoro::Task<CitconResponse> send(ApiClient& api, QUrl url, Json body) {
  const ApiResponse response =
      co_await api.post(url, ApiBody::json(std::move(body)), {}, ApiTimeouts::qrPay);
  if (!response.data.is_object())
    throw JsonReadError("CitconResponse", "", "the answer is not a JSON object");
  co_return CitconResponse::fromJson(response.data);
}

QUrl urlOf(const Endpoints& endpoints, const QString& path) {
  return joinUrl(endpoints.qrPaymentProxy(), {path});
}

}  // namespace

std::string CitconPaymentProvider::localTime(const QDateTime& time) {
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")).toStdString();
}

QCoro::Task<CitconResponse> CitconPaymentProvider::pay(ApiClient& api, const Endpoints& endpoints,
                                                       CitconRequest request) {
  LogHelper::logInfo("citcon api: " + jsonText(redactedForLog(request)));
  CitconResponse answer =
      co_await send(api, urlOf(endpoints, QStringLiteral("pay")), request.toJson());
  LogHelper::logInfo("citcon api response: " + jsonText(answer.toJson()));
  co_return answer;
}

QCoro::Task<CitconResponse> CitconPaymentProvider::inquiry(ApiClient& api,
                                                           const Endpoints& endpoints,
                                                           CitconInquiryRequest request) {
  co_return co_await send(api, urlOf(endpoints, QStringLiteral("inquiry")), request.toJson());
}

QCoro::Task<CitconResponse> CitconPaymentProvider::cancel(ApiClient& api,
                                                          const Endpoints& endpoints,
                                                          CitconInquiryRequest request) {
  LogHelper::logInfo("citcon cancel api: " + jsonText(request.toJson()));
  CitconResponse answer =
      co_await send(api, urlOf(endpoints, QStringLiteral("cancel")), request.toJson());
  LogHelper::logInfo("citcon cancel api response: " + jsonText(answer.toJson()));
  co_return answer;
}
