#pragma once

#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <initializer_list>

// Addresses of the outside services, formed from the settings at each call so a changed local
// server address takes effect at the next request. Hosts and segments are placed through QUrl,
// so a stored value can never turn into another path, user or port. An address that cannot be
// formed (no local server host, an unusable host or override) is an invalid QUrl, which the
// client refuses at once.
class BaseUrl {
 public:
  static QString getIP();
  static QUrl localServer();    // http://<localServerIP>:5000/
  static QUrl printServer();    // http://<localServerIP>:5001/
  static QUrl paymentServer();  // http://<localServerIP>:5002/
  static bool checkLocalServer();

  // The setting when it is an absolute http(s) address, the built-in address when it is empty,
  // an invalid address (and a warning) otherwise.
  static QUrl getCloudUrl();     // "cloudApiServer"
  static QUrl messageApi();      // "messageApiServer"
  static QUrl qrPaymentProxy();  // "qrPaymentProxyServer"

  static const char* defaultCloudApi();
  static const char* defaultMessageApi();
  static const char* defaultQrPaymentProxy();

  // base + the segments, each percent-encoded as one path segment ("/" within one stays "%2F"),
  // + the query. An invalid base, or a segment "." or ".." (which would step through the path),
  // gives an invalid address.
  static QUrl join(const QUrl& base, std::initializer_list<QString> segments,
                   const QUrlQuery& query = {});
};
