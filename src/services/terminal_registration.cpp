#include "services/terminal_registration.h"

#include <exception>

#include "foundation/byte_view.h"
#include "generated/json/base/json_text.h"
#include "services/api_client.h"
#include "services/endpoints.h"
#include "services/kiosk_settings.h"
#include "services/log_categories.h"
#include "services/outside_text.h"
#include "services/settings_keys.h"
#include "services/url_query.h"

namespace {

// A terminal name as the kiosk keeps and shows it.
constexpr qsizetype kMaxTerminalNameLength = 64;

QByteArray mimeOf(const QByteArray& contentType) {
  return contentType.split(';').first().trimmed().toLower();
}

// A plain text body (text/plain, or no type given), or a JSON string. Anything else is no name,
// though the client keeps every body it cannot decode as text: a JSON body that does not parse,
// an HTML error page.
bool isTextBody(const ApiResponse& answer) {
  if (!answer.data.is_string()) return false;
  const QByteArray mime = mimeOf(answer.contentType);
  if (mime.isEmpty() || mime == "text/plain") return true;
  if (mime != "application/json" && !mime.endsWith("+json")) return false;
  return parseJson(viewOf(answer.raw)).is_string();
}

TerminalRegistration fromAnswer(const ApiResponse& answer) {
  TerminalRegistration result;
  if (answer.status == 200) {
    if (!isTextBody(answer)) return result;
    const QString name =
        outsideText(QString::fromStdString(answer.data.get<std::string>()), kMaxTerminalNameLength);
    if (name.isEmpty()) return result;
    result.outcome = TerminalRegistration::Outcome::Registered;
    result.terminalName = name;
    result.message = QString::fromLatin1(TerminalRegistration::kSuccessMessage);
  } else if (answer.status > 200 && answer.status <= 299) {
    result.outcome = TerminalRegistration::Outcome::OtherSuccess;
    result.message = outsideText(answer.statusText);
  }
  return result;
}

}  // namespace

QUrl TerminalRegistration::requestUrl(const Endpoints& endpoints, const QString& deviceId) {
  return joinUrl(endpoints.localServer(),
                 {QStringLiteral("api"), QStringLiteral("Data"), QStringLiteral("terminal")},
                 queryOf({{QStringLiteral("computer_name"), deviceId}}));
}

QCoro::Task<TerminalRegistration> TerminalRegistration::run(ApiClient& api,
                                                            const Endpoints& endpoints,
                                                            KioskSettings& settings) {
  const QString deviceId = QString::fromStdString(settings.getString(SettingsKeys::deviceId));
  TerminalRegistration result;
  try {
    const ApiResponse answer =
        co_await api.get(requestUrl(endpoints, deviceId), {}, ApiTimeouts::registration);
    result = fromAnswer(answer);
  } catch (const ApiError& error) {
    // The status alone: neither the address (it carries the device id) nor the answer.
    qCInfo(kioskLog, "terminal registration failed: status %d", error.status());
  } catch (const std::exception&) {
    qCInfo(kioskLog, "terminal registration failed");
  }
  if (result.outcome == Outcome::Registered)
    settings.putString(SettingsKeys::terminalName, result.terminalName.toStdString());
  co_return result;
}
