#include "services/host_scan.h"

#include <QNetworkInterface>

#include "foundation/clock.h"
#include "platform/lan_scanner.h"

namespace {

HostScan::InterfaceList& replacedList() {
  static HostScan::InterfaceList list;
  return list;
}

}  // namespace

int HostScan::cardTerminalPort(std::string_view terminalType) {
  return terminalType == "pax" ? 10009 : 8443;
}

QList<QList<QHostAddress>> HostScan::systemInterfaces() {
  QList<QList<QHostAddress>> out;
  for (const QNetworkInterface& netif : QNetworkInterface::allInterfaces()) {
    if (netif.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
    QList<QHostAddress> addresses;
    for (const QNetworkAddressEntry& entry : netif.addressEntries()) {
      const QHostAddress& ip = entry.ip();
      if (ip.isNull() || ip.isLoopback() || ip.isLinkLocal()) continue;
      addresses.append(ip);
    }
    if (!addresses.isEmpty()) out.append(addresses);
  }
  return out;
}

void HostScan::setInterfaceList(InterfaceList list) { replacedList() = std::move(list); }

QString HostScan::networkPrefix(const QList<QList<QHostAddress>>& interfaces) {
  if (interfaces.isEmpty() || interfaces.first().isEmpty()) return {};
  const QString text = interfaces.first().first().toString();
  const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : text.left(dot);
}

HostScan::HostScan(Clock& clock, QObject* owner)
    : QObject(owner), clock_(clock), attemptTimeoutMs_(LanScanner::kDefaultAttemptTimeoutMs) {}

HostScan::~HostScan() = default;  // the scanner is a child and goes first with its attempts

bool HostScan::running() const { return scanner_ && scanner_->pending() > 0; }

void HostScan::drop() {
  if (!scanner_) return;
  scanner_->disconnect(this);
  // Deleted later: start() may run inside one of the old scanner's reports.
  scanner_->deleteLater();
  scanner_ = nullptr;
}

bool HostScan::start(int port) {
  drop();
  hosts_.clear();
  const auto& replaced = replacedList();
  const QString prefix = networkPrefix(replaced ? replaced() : systemInterfaces());
  if (prefix.isEmpty()) return false;

  auto* scanner = new LanScanner(
      [&clock = clock_](int ms, QObject* context, std::function<void()> fn) {
        clock.schedule(ms, context, std::move(fn));
      },
      this);
  scanner->setAttemptTimeoutMs(attemptTimeoutMs_);
  connect(scanner, &LanScanner::reported, this, [this](const QString& address, bool accepted) {
    if (!accepted || hosts_.contains(address)) return;
    hosts_.append(address);
    Q_EMIT hostFound(address);
  });
  connect(scanner, &LanScanner::finished, this, &HostScan::finished);
  if (!scanner->scan(prefix, port)) {
    delete scanner;
    return false;
  }
  scanner_ = scanner;
  return true;
}
