#include "services/base_url.h"

#include <QSet>

#include "services/log_categories.h"
#include "services/settings_keys.h"
#include "services/sp_util.h"

namespace {

// An empty or unusable host gives an invalid address, which every request refuses.
QUrl local(int port) {
  const QString host = BaseUrl::getIP();
  if (host.isEmpty()) return {};
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(host, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return {};
  url.setPort(port);
  url.setPath(QStringLiteral("/"));
  return url;
}

bool usable(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// The built-in address when the setting is empty, else the setting. A set but unusable value
// (no scheme, a blank, another scheme) gives an invalid address, so its requests fail instead of
// reaching the built-in (production) servers.
QUrl overridable(std::string_view key, const char* builtIn) {
  const QString text = QString::fromStdString(SpUtil::getString(key));
  if (text.isEmpty()) return QUrl(QString::fromUtf8(builtIn));
  QUrl url(text, QUrl::StrictMode);
  if (usable(url)) return url;
  // Once per value; the value itself may carry credentials.
  static QSet<QString> reported;
  const QString keyText = QString::fromLatin1(key.data(), qsizetype(key.size()));
  if (!reported.contains(keyText + QLatin1Char('\n') + text)) {
    reported.insert(keyText + QLatin1Char('\n') + text);
    qCWarning(kioskLog, "setting \"%s\" is not an absolute http(s) address; its requests fail",
              qPrintable(keyText));
  }
  return {};
}

// A segment of only "." or ".." would be taken as a step in the path; QUrl always decodes
// "%2E" back into a dot, so such a segment cannot be sent as one.
bool isDotSegment(const QString& segment) {
  return segment == QLatin1String(".") || segment == QLatin1String("..");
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
  if (!base.isValid()) return {};
  for (const QString& segment : segments) {
    if (isDotSegment(segment)) {
      qCWarning(kioskLog, "a path segment of only dots is refused");
      return {};
    }
  }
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
