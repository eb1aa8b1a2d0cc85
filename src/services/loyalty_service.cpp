#include "services/loyalty_service.h"

#include "generated/json/base/json_convert.h"
#include "model/member_confirm_model_entity.h"
#include "model/order_entity.h"
#include "model/response_entity.h"
#include "services/api_client.h"
#include "services/cart_provider.h"
#include "services/cloud_answer.h"
#include "services/endpoints.h"
#include "services/error_kind.h"
#include "services/kiosk_settings.h"
#include "services/log_categories.h"
#include "services/outside_text.h"
#include "services/settings_keys.h"
#include "services/url_query.h"

namespace {

QUrl customersUrl(const Endpoints& endpoints, const QString& last, const QUrlQuery& query = {}) {
  return joinUrl(endpoints.getCloudUrl(), {"api", "v1", "customers", last}, query);
}

QString text(const std::optional<std::string>& value) {
  return QString::fromStdString(value.value_or(""));
}

// A value the cloud sent as text (a string as it stands, a number in decimal); "" otherwise.
QString textOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number()) return QString::fromStdString(it->dump());
  return {};
}

// The member as the kiosk shows and keeps it: the name (first name, a blank, last name), phone and
// e-mail as plain outside text, the name cut as a whole.
LoyaltyService::Member memberOf(const QString& id, const QString& firstName,
                                const QString& lastName, const QString& phone,
                                const QString& email) {
  return {id, outsideText(firstName + u' ' + lastName), outsideText(phone), outsideText(email)};
}

// The cloud's message as a toast shows it.
QString messageText(const Json& message) {
  if (message.is_string()) return outsideText(QString::fromStdString(message.get<std::string>()));
  if (message.is_number()) return QString::fromStdString(message.dump());
  return {};
}

QUrl lookupUrl(const Endpoints& endpoints, const QString& phoneDigits) {
  return customersUrl(endpoints, QStringLiteral("quill-fern"),
                      queryOf({{"phoneNumber", phoneDigits}}));
}

ApiHeaders lookupHeaders(const KioskSettings& settings) {
  return {{"company_id", QByteArray::fromStdString(settings.getString(SettingsKeys::companyId))}};
}

ApiHeaders registerHeaders() { return {{"device_type", "QuillFern"}}; }

}  // namespace

QCoro::Task<LoyaltyService::Result> LoyaltyService::signIn(ApiClient& api,
                                                           const Endpoints& endpoints,
                                                           const KioskSettings& settings,
                                                           QString phoneDigits) {
  using Outcome = Result::Outcome;
  std::shared_ptr<MemberConfirmModelEntity> answer;
  try {
    const ApiResponse response = co_await api.get(lookupUrl(endpoints, phoneDigits),
                                                  lookupHeaders(settings), ApiTimeouts::cloud);
    answer = readCloudAnswer<MemberConfirmModelEntity>(response);
  } catch (const std::exception& error) {
    qCWarning(kioskLog, "loyalty sign-in failed: %s", errorKind(error).c_str());
    co_return Result{};
  }
  if (answer->code != 0) co_return Result{Outcome::Refused, messageText(*answer->message), {}};
  const MemberConfirmModelDataData* found = answer->data ? answer->data->data.get() : nullptr;
  if (!found) co_return Result{Outcome::NotFound, {}, {}};
  QString phone = phoneDigits;
  if (found->phoneNumbers && !found->phoneNumbers->empty() && found->phoneNumbers->front())
    phone = text(found->phoneNumbers->front()->phone);
  Member member =
      memberOf(text(found->id), text(found->fName), text(found->lName), phone, text(found->email));
  co_return Result{Outcome::Accepted, {}, std::move(member)};
}

QCoro::Task<LoyaltyService::Result> LoyaltyService::join(ApiClient& api, const Endpoints& endpoints,
                                                         const KioskSettings& settings,
                                                         Registration registration) {
  using Outcome = Result::Outcome;
  std::shared_ptr<ResponseData> answer;
  try {
    Json body = Json::object();
    body["companyID"] = settings.getString(SettingsKeys::companyId);
    body["branchID"] = settings.getString(SettingsKeys::branchId);
    body["FName"] = registration.firstName.toStdString();
    body["LName"] = registration.lastName.toStdString();
    body["Email"] = registration.email.toStdString();
    body["Phone"] = registration.phoneDigits.toStdString();
    body["enableReward"] = true;
    const ApiResponse response =
        co_await api.post(customersUrl(endpoints, QStringLiteral("register-quill-fern")),
                          std::move(body), registerHeaders(), ApiTimeouts::cloud);
    answer = readCloudAnswer<ResponseData>(response);
  } catch (const std::exception& error) {
    qCWarning(kioskLog, "loyalty sign-up failed: %s", errorKind(error).c_str());
    co_return Result{};
  }
  if (answer->code != 0) co_return Result{Outcome::Refused, outsideText(text(answer->message)), {}};
  const Json& data = *answer->data;
  // The new member is an object with at least its id; anything else cannot be used.
  if (!data.is_object() || textOf(data, "customerID").isEmpty()) {
    qCWarning(kioskLog, "loyalty sign-up failed: answer without a member");
    co_return Result{};
  }
  Member member = memberOf(textOf(data, "customerID"), textOf(data, "fName"), textOf(data, "lName"),
                           textOf(data, "phone"), textOf(data, "email"));
  co_return Result{Outcome::Accepted, {}, std::move(member)};
}

void LoyaltyService::applyToOrder(CartProvider& cart, KioskSettings& settings,
                                  const Member& member) {
  settings.putString(SettingsKeys::customerId, member.id.toStdString());
  const std::shared_ptr<OrderEntity>& order = cart.order();
  if (!order) return;
  order->customerName = member.name.toStdString();
  order->customerPhone = member.phone.toStdString();
  order->customerEmail = member.email.toStdString();
  order->customerID = member.id.toStdString();
}
