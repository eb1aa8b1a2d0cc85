#include "services/staff_login_service.h"

#include "generated/json/base/json_convert.h"
#include "model/cash_pay_response_entity.h"
#include "model/login_response_entity.h"
#include "services/api_client.h"
#include "services/cloud_answer.h"
#include "services/endpoints.h"
#include "services/error_kind.h"
#include "services/log_categories.h"
#include "services/login_device.h"
#include "services/outside_text.h"
#include "services/url_query.h"

namespace {

QUrl loginUrl(const Endpoints& endpoints, const char* step) {
  return joinUrl(endpoints.getCloudUrl(),
                 {"api", "v1", "login", "quill-fern", QString::fromLatin1(step)});
}

// The cloud's message as a toast shows it.
QString messageOf(const std::optional<std::string>& message) {
  return outsideText(QString::fromStdString(message.value_or("")));
}

}  // namespace

QCoro::Task<StaffLoginService::LogInResult> StaffLoginService::logIn(ApiClient& api,
                                                                     const Endpoints& endpoints,
                                                                     QString userName,
                                                                     QString passcode) {
  using Outcome = LogInResult::Outcome;
  std::shared_ptr<LoginResponseEntity> answer;
  try {
    Json body = Json::object();
    body["UserName"] = userName.toStdString();
    body["Passcode"] = passcode.toStdString();
    const ApiHeaders headers = {{"device_type", "quillfernkiosk"},
                                {"device_id", LoginDevice::idHeader()},
                                {"device_name", LoginDevice::nameHeader()}};
    const ApiResponse response =
        co_await api.post(loginUrl(endpoints, "pre"), std::move(body), headers, ApiTimeouts::cloud);
    answer = readCloudAnswer<LoginResponseEntity>(response);
  } catch (const std::exception& error) {
    qCWarning(kioskLog, "staff log-in failed: %s", errorKind(error).c_str());
    co_return LogInResult{};
  }
  LogInResult result;
  result.message = messageOf(answer->message);
  if (answer->code != 0) {
    result.outcome = Outcome::Refused;
  } else if (!answer->data) {
    result.outcome = Outcome::NoData;
  } else {
    result.outcome = Outcome::Accepted;
    result.data = std::move(answer->data);
  }
  co_return result;
}

QCoro::Task<StaffLoginService::ConfirmResult> StaffLoginService::confirmBranch(
    ApiClient& api, const Endpoints& endpoints, std::string companyId, std::string branchId,
    std::string token) {
  using Outcome = ConfirmResult::Outcome;
  std::shared_ptr<CashPayResponseEntity> answer;
  try {
    const ApiHeaders headers = {
        {"company_id", QByteArray::fromStdString(companyId)},
        {"branch_id", QByteArray::fromStdString(branchId)},
        {"device_id", LoginDevice::idHeader()},
        {"device_name", LoginDevice::nameHeader()},
        {"Authorization", "Bearer " + QByteArray::fromStdString(token)},
    };
    const ApiResponse response =
        co_await api.postWithoutBody(loginUrl(endpoints, "post"), headers, ApiTimeouts::cloud);
    answer = readCloudAnswer<CashPayResponseEntity>(response);
  } catch (const std::exception& error) {
    qCWarning(kioskLog, "branch confirmation failed: %s", errorKind(error).c_str());
    co_return ConfirmResult{};
  }
  if (answer->code != 0) co_return ConfirmResult{Outcome::Refused, messageOf(answer->message)};
  co_return ConfirmResult{Outcome::Accepted, {}};
}
