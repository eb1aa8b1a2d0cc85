#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

// A certificate authority made when a test starts, by the openssl tool in a folder of its own
// that goes with it: no private key is kept anywhere. Its keys are P-256, its certificates valid
// for a day.
class ThrowawayCa {
 public:
  // A server's certificate and its key.
  struct Identity {
    QSslCertificate certificate;
    QSslKey key;
  };

  ThrowawayCa();
  ThrowawayCa(const ThrowawayCa&) = delete;
  ThrowawayCa& operator=(const ThrowawayCa&) = delete;

  // False when the tool is missing or failed; error() then says why.
  bool isValid() const { return !certificate_.isNull(); }
  const QString& error() const { return error_; }
  const QSslCertificate& certificate() const { return certificate_; }

  // A server certificate for the host name, signed by this authority; null when it failed.
  Identity issue(const QString& hostName);

 private:
  bool run(const QStringList& arguments);

  QTemporaryDir folder_;
  QSslCertificate certificate_;
  QString error_;
  int issued_ = 0;
};
