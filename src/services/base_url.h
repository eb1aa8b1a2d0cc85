#pragma once

#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <initializer_list>

// Addresses of the outside services, formed from the settings at each call so a changed local
// server address takes effect at the next request. Hosts and segments are placed through QUrl,
// so a stored value can never turn into another path, user or port.
class BaseUrl {
 public:
  static QString getIP();
  static QUrl localServer();    // http://<localServerIP>:5000/
  static QUrl printServer();    // http://<localServerIP>:5001/
  static QUrl paymentServer();  // http://<localServerIP>:5002/
  static bool checkLocalServer();

  static QUrl getCloudUrl();       // "cloudApiServer", else the built-in cloud address
  static QUrl messageApi();        // "messageApiServer", else the built-in messaging address
  static QUrl qrPaymentProxy();    // "qrPaymentProxyServer", else the built-in proxy address

  static const char* defaultCloudApi();
  static const char* defaultMessageApi();
  static const char* defaultQrPaymentProxy();

  // base + the segments, each percent-encoded as one path segment, + the query.
  static QUrl join(const QUrl& base, std::initializer_list<QString> segments,
                   const QUrlQuery& query = {});
};
