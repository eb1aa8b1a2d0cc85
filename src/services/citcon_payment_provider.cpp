#include "services/citcon_payment_provider.h"

#include "generated/json/base/json_text.h"
#include "model/log_redaction.h"
#include "services/api_client.h"
#include "services/base_url.h"
#include "services/log_helper.h"

namespace {

QCoro::Task<CitconResponse> send(ApiClient& api, QString path, Json body) {
  const QUrl url = BaseUrl::join(CitconPaymentProvider::baseUrl(), {path});
  const ApiResponse response =
      co_await api.post(url, ApiBody::json(std::move(body)), {}, ApiTimeouts::qrPay);
  if (!response.data.is_object())
    throw JsonReadError("CitconResponse", "", "the answer is not a JSON object");
  co_return CitconResponse::fromJson(response.data);
}

}  // namespace

QUrl CitconPaymentProvider::baseUrl() { return BaseUrl::qrPaymentProxy(); }

std::string CitconPaymentProvider::localTime(const QDateTime& time) {
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")).toStdString();
}

QCoro::Task<CitconResponse> CitconPaymentProvider::pay(ApiClient& api, CitconRequest request) {
  LogHelper::logInfo("citcon api: " + jsonText(redactedForLog(request)));
  CitconResponse answer = co_await send(api, QStringLiteral("pay"), request.toJson());
  LogHelper::logInfo("citcon api response: " + jsonText(answer.toJson()));
  co_return answer;
}

QCoro::Task<CitconResponse> CitconPaymentProvider::inquiry(ApiClient& api,
                                                           CitconInquiryRequest request) {
  co_return co_await send(api, QStringLiteral("inquiry"), request.toJson());
}

QCoro::Task<CitconResponse> CitconPaymentProvider::cancel(ApiClient& api,
                                                          CitconInquiryRequest request) {
  LogHelper::logInfo("citcon cancel api: " + jsonText(request.toJson()));
  CitconResponse answer = co_await send(api, QStringLiteral("cancel"), request.toJson());
  LogHelper::logInfo("citcon cancel api response: " + jsonText(answer.toJson()));
  co_return answer;
}
