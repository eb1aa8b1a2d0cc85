#include "platform/network_interfaces.h"

#include <QNetworkInterface>
#include <utility>

NetworkInterfaces::NetworkInterfaces(std::function<List()> source) : source_(std::move(source)) {}

NetworkInterfaces::List NetworkInterfaces::list() const { return source_ ? source_() : system(); }

NetworkInterfaces::List NetworkInterfaces::system() {
  List out;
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
