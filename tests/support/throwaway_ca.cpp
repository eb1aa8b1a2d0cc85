#include "throwaway_ca.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Only what the certificates need: no system configuration adds to them.
constexpr char kConfig[] = R"([req]
distinguished_name = name
prompt = no
[name]
CN = Kiosk test authority
[authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
)";

const QStringList kNewKey{"-newkey", "ec",    "-pkeyopt", "ec_paramgen_curve:prime256v1",
                          "-noenc",  "-days", "1"};

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

ThrowawayCa::ThrowawayCa() {
  if (!folder_.isValid()) {
    error_ = "no temporary folder: " + folder_.errorString();
    return;
  }
  QFile config(folder_.filePath("openssl.cnf"));
  if (!config.open(QIODevice::WriteOnly) || config.write(kConfig) < 0 || !config.flush()) {
    error_ = "openssl.cnf not written";
    return;
  }
  config.close();
  if (!run(QStringList{"req", "-x509", "-extensions", "authority", "-keyout", "ca.key", "-out",
                       "ca.pem"} +
           kNewKey))
    return;
  certificate_ = QSslCertificate(contents(folder_.filePath("ca.pem")), QSsl::Pem);
  if (certificate_.isNull()) error_ = "the authority's certificate does not read";
}

ThrowawayCa::Identity ThrowawayCa::issue(const QString& hostName) {
  if (!isValid()) return Identity();
  const QString name = "server" + QString::number(++issued_);
  if (!run(QStringList{"req", "-x509", "-extensions", "server", "-CA", "ca.pem", "-CAkey", "ca.key",
                       "-subj", "/CN=" + hostName, "-addext", "subjectAltName=DNS:" + hostName,
                       "-keyout", name + ".key", "-out", name + ".pem"} +
           kNewKey))
    return Identity();
  Identity identity{QSslCertificate(contents(folder_.filePath(name + ".pem")), QSsl::Pem),
                    QSslKey(contents(folder_.filePath(name + ".key")), QSsl::Ec)};
  if (identity.certificate.isNull() || identity.key.isNull()) {
    error_ = "the certificate for " + hostName + " does not read";
    return Identity();
  }
  return identity;
}

bool ThrowawayCa::run(const QStringList& arguments) {
  const QString tool = QStandardPaths::findExecutable("openssl");
  if (tool.isEmpty()) {
    error_ = "the openssl tool is not installed (scripts/setup installs it)";
    return false;
  }
  QProcess process;
  process.setWorkingDirectory(folder_.path());
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(tool, QStringList{arguments.first(), "-config", "openssl.cnf"} + arguments.mid(1));
  if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    error_ = "openssl " + arguments.join(' ') + ": " + QString::fromLocal8Bit(process.readAll());
    return false;
  }
  return true;
}
