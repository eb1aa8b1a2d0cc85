#include "services/base_url.h"

#include "services/settings_keys.h"
#include "services/sp_util.h"

namespace {

QUrl local(int port) {
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(BaseUrl::getIP(), QUrl::StrictMode);  // an unusable host leaves the URL invalid
  url.setPort(port);
  url.setPath(QStringLiteral("/"));
  return url;
}

// A configured override when it is an absolute http(s) address, else the built-in one.
QUrl overridable(std::string_view key, const char* builtIn) {
  const QString text = QString::fromStdString(SpUtil::getString(key));
  if (!text.isEmpty()) {
    QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
      return url;
  }
  return QUrl(QString::fromUtf8(builtIn));
}

}  // namespace

QString BaseUrl::getIP() {
  return QString::fromStdString(SpUtil::getString(SettingsKeys::localServerIP));
}
QUrl BaseUrl::localServer() { return local(5000); }
QUrl BaseUrl::printServer() { return local(5001); }
QUrl BaseUrl::paymentServer() { return local(5002); }
bool BaseUrl::checkLocalServer() { return !getIP().isEmpty(); }

const char* BaseUrl::defaultCloudApi() { return KIOSK_CLOUD_API; }
const char* BaseUrl::defaultMessageApi() { return KIOSK_MESSAGE_API; }
const char* BaseUrl::defaultQrPaymentProxy() { return KIOSK_QR_PROXY_API; }

QUrl BaseUrl::getCloudUrl() { return overridable(SettingsKeys::cloudApiServer, KIOSK_CLOUD_API); }
QUrl BaseUrl::messageApi() {
  return overridable(SettingsKeys::messageApiServer, KIOSK_MESSAGE_API);
}
QUrl BaseUrl::qrPaymentProxy() {
  return overridable(SettingsKeys::qrPaymentProxyServer, KIOSK_QR_PROXY_API);
}

QUrl BaseUrl::join(const QUrl& base, std::initializer_list<QString> segments,
                   const QUrlQuery& query) {
  QUrl url = base;
  QString path = base.path(QUrl::FullyEncoded);
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  bool first = true;
  for (const QString& segment : segments) {
    if (!first) path += QLatin1Char('/');
    first = false;
    path += QString::fromLatin1(QUrl::toPercentEncoding(segment));
  }
  url.setPath(path, QUrl::TolerantMode);
  if (!query.isEmpty()) url.setQuery(query);
  return url;
}
