#include "services/host_scan.h"

#include "foundation/clock.h"
#include "platform/lan_scanner.h"
#include "platform/network_interfaces.h"

int HostScan::cardTerminalPort(std::string_view terminalType) {
  return terminalType == "pax" ? 10009 : 8443;
}

QString HostScan::networkPrefix(const QList<QList<QHostAddress>>& interfaces) {
  if (interfaces.isEmpty() || interfaces.first().isEmpty()) return {};
  const QString text = interfaces.first().first().toString();
  const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : text.left(dot);
}

HostScan::HostScan(const NetworkInterfaces& interfaces, Clock& clock, QObject* owner)
    : QObject(owner), interfaces_(interfaces), clock_(clock) {}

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
  const QString prefix = networkPrefix(interfaces_.list());
  if (prefix.isEmpty()) return false;

  auto* scanner = new LanScanner(
      [&clock = clock_](int ms, QObject* context, std::function<void()> fn) {
        clock.schedule(ms, context, std::move(fn));
      },
      this);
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
