#include "platform/lan_scanner.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpSocket>
#include <algorithm>
#include <atomic>
#include <memory>

namespace {

std::atomic<bool> loopbackSwitch{false};

bool environmentAsksLoopbackOnly() {
  const QByteArray value = qgetenv("KIOSK_LAN_SCAN_LOOPBACK_ONLY");
  return !value.isEmpty() && value != "0";
}

}  // namespace

LanScanner::LanScanner(Schedule schedule, QObject* parent)
    : QObject(parent), schedule_(std::move(schedule)) {}

LanScanner::~LanScanner() {
  // The sockets are children: they go with the scanner, and nothing is reported after it.
  for (QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
    socket->disconnect();
    socket->abort();
  }
}

void LanScanner::setAttemptTimeoutMs(int ms) { attemptTimeoutMs_ = std::max(1, ms); }

void LanScanner::setLoopbackOnly(bool on) { loopbackSwitch = on; }

bool LanScanner::loopbackOnly() {
  return loopbackSwitch || environmentAsksLoopbackOnly() || QStandardPaths::isTestModeEnabled();
}

bool LanScanner::isValidPrefix(const QString& prefix) {
  const QStringList parts = prefix.split(QLatin1Char('.'));
  if (parts.size() != 3) return false;
  for (const QString& part : parts) {
    if (part.isEmpty() || part.size() > 3) return false;
    for (QChar c : part)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    if (part.toInt() > 255) return false;
  }
  return true;
}

bool LanScanner::allows(const QString& prefix) {
  return isValidPrefix(prefix) && (!loopbackOnly() || prefix == QLatin1String(kLoopbackPrefix));
}

bool LanScanner::scan(const QString& prefix, int port) {
  if (pending_ > 0 || !schedule_ || port < 1 || port > 65535) return false;
  if (!allows(prefix)) {
    if (isValidPrefix(prefix))
      qWarning("LanScanner: loopback only, prefix %s refused", qPrintable(prefix));
    return false;
  }
  pending_ = kHostCount;
  for (int host = 1; host <= kHostCount; ++host)
    attempt(prefix + QLatin1Char('.') + QString::number(host), quint16(port));
  return true;
}

void LanScanner::attempt(const QString& address, quint16 port) {
  auto* socket = new QTcpSocket(this);
  socket->setProxy(QNetworkProxy::NoProxy);
  auto ended = std::make_shared<bool>(false);
  auto finish = [this, socket, address, ended](bool accepted) {
    if (*ended) return;
    *ended = true;
    end(socket, address, accepted);
  };
  connect(socket, &QTcpSocket::connected, this, [finish] { finish(true); });
  connect(socket, &QTcpSocket::errorOccurred, this, [finish] { finish(false); });
  schedule_(attemptTimeoutMs_, socket, [finish] { finish(false); });
  socket->connectToHost(QHostAddress(address), port);
}

void LanScanner::end(QObject* object, const QString& address, bool accepted) {
  auto* socket = static_cast<QTcpSocket*>(object);
  socket->disconnect();
  socket->abort();  // an accepted connection closes without a byte sent
  socket->deleteLater();
  --pending_;
  const bool last = pending_ == 0;
  QPointer<LanScanner> self(this);
  Q_EMIT reported(address, accepted);
  if (self && last) Q_EMIT finished();
}
