#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <string_view>

class Clock;
class LanScanner;
class NetworkInterfaces;

// The scan of the settings pages for a device on the shop's network: the kiosk's own /24
// network, taken from the first address of its first interface, tried on one port; every host
// that accepts is appended to hosts() in the order the hosts answer. Made as a child of the page
// that shows the list: when the page goes, the scan goes with it and nothing more is reported.
class HostScan : public QObject {
  Q_OBJECT
 public:
  static constexpr int kLocalServerPort = 5000;
  // The card terminal's port: 10009 for "pax", 8443 for any other type (none chosen included).
  static int cardTerminalPort(std::string_view terminalType);

  // The network prefix of the scan: the first address of the first interface up to its last
  // "."; empty when there is none or it is an IPv6 address.
  static QString networkPrefix(const QList<QList<QHostAddress>>& interfaces);

  // Scans the network of the first of interfaces and times the attempts on clock; both outlive
  // the scan.
  HostScan(const NetworkInterfaces& interfaces, Clock& clock, QObject* owner = nullptr);
  ~HostScan() override;

  // Empties the list and starts a scan on port. An earlier scan is abandoned: whatever it
  // reports afterwards is ignored. False when no scan runs (no interface, no address, an IPv6
  // address first, or the scanner refused the prefix); the list then stays empty.
  bool start(int port);

  // Hosts that accepted, in answer order; each at most once.
  const QStringList& hosts() const { return hosts_; }
  // Whether the current scan still has attempts open.
  bool running() const;

 Q_SIGNALS:
  // A host was appended to hosts(): the page rebuilds its drop-down.
  void hostFound(const QString& address);
  // The current scan's last attempt ended.
  void finished();

 private:
  void drop();

  const NetworkInterfaces& interfaces_;
  Clock& clock_;
  QPointer<LanScanner> scanner_;
  QStringList hosts_;
};
