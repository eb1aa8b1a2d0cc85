#pragma once

#include <QSet>
#include <QString>
#include <QUrl>
#include <string_view>

class KioskSettings;

// Addresses of the outside services, formed from the settings at each call so a changed local
// server address takes effect at the next request. Hosts are placed through QUrl, so a stored
// value can never turn into another path, user or port. An address that cannot be formed (no
// local server host, an unusable host or override) is an invalid QUrl, which the client refuses
// at once. Paths are added with joinUrl (url_query.h).
class Endpoints {
 public:
  // Reads settings, which outlives it.
  explicit Endpoints(const KioskSettings& settings);
  Endpoints(const Endpoints&) = delete;
  Endpoints& operator=(const Endpoints&) = delete;

  QString getIP() const;
  QUrl localServer() const;    // http://<localServerIP>:5000/
  QUrl printServer() const;    // http://<localServerIP>:5001/
  QUrl paymentServer() const;  // http://<localServerIP>:5002/
  bool checkLocalServer() const;

  // The setting when it is an absolute http(s) address, the built-in address when it is empty,
  // an invalid address (and a warning, once per value) otherwise.
  QUrl getCloudUrl() const;     // "cloudApiServer"
  QUrl messageApi() const;      // "messageApiServer"
  QUrl qrPaymentProxy() const;  // "qrPaymentProxyServer"

  static const char* defaultCloudApi();
  static const char* defaultMessageApi();
  static const char* defaultQrPaymentProxy();

 private:
  QUrl local(int port) const;
  QUrl overridable(std::string_view key, const char* builtIn) const;

  const KioskSettings& settings_;
  mutable QSet<QString> reported_;  // the unusable overrides warned of: key + "\n" + value
};
