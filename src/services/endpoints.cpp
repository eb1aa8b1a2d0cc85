#include "services/endpoints.h"

#include "services/kiosk_settings.h"
#include "services/log_categories.h"
#include "services/settings_keys.h"

namespace {

bool usable(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

}  // namespace

Endpoints::Endpoints(const KioskSettings& settings) : settings_(settings) {}

// An empty or unusable host gives an invalid address, which every request refuses.
QUrl Endpoints::local(int port) const {
  const QString host = getIP();
  if (host.isEmpty()) return {};
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(host, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return {};
  url.setPort(port);
  url.setPath(QStringLiteral("/"));
  return url;
}

// The built-in address when the setting is empty, else the setting. A set but unusable value
// (no scheme, a blank, another scheme) gives an invalid address, so its requests fail instead of
// reaching the built-in (production) servers.
QUrl Endpoints::overridable(std::string_view key, const char* builtIn) const {
  const QString text = QString::fromStdString(settings_.getString(key));
  if (text.isEmpty()) return QUrl(QString::fromUtf8(builtIn));
  QUrl url(text, QUrl::StrictMode);
  if (usable(url)) return url;
  // Once per value; the value itself may carry credentials.
  const QString keyText = QString::fromLatin1(key.data(), qsizetype(key.size()));
  if (!reported_.contains(keyText + QLatin1Char('\n') + text)) {
    reported_.insert(keyText + QLatin1Char('\n') + text);
    qCWarning(kioskLog, "setting \"%s\" is not an absolute http(s) address; its requests fail",
              qPrintable(keyText));
  }
  return {};
}

QString Endpoints::getIP() const {
  return QString::fromStdString(settings_.getString(SettingsKeys::localServerIP));
}
QUrl Endpoints::localServer() const { return local(5000); }
QUrl Endpoints::printServer() const { return local(5001); }
QUrl Endpoints::paymentServer() const { return local(5002); }
bool Endpoints::checkLocalServer() const { return !getIP().isEmpty(); }

const char* Endpoints::defaultCloudApi() { return KIOSK_CLOUD_API; }
const char* Endpoints::defaultMessageApi() { return KIOSK_MESSAGE_API; }
const char* Endpoints::defaultQrPaymentProxy() { return KIOSK_QR_PROXY_API; }

QUrl Endpoints::getCloudUrl() const {
  return overridable(SettingsKeys::cloudApiServer, KIOSK_CLOUD_API);
}
QUrl Endpoints::messageApi() const {
  return overridable(SettingsKeys::messageApiServer, KIOSK_MESSAGE_API);
}
QUrl Endpoints::qrPaymentProxy() const {
  return overridable(SettingsKeys::qrPaymentProxyServer, KIOSK_QR_PROXY_API);
}
