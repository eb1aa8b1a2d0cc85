#pragma once

#include <QHostAddress>
#include <QList>
#include <functional>

// The machine's network interfaces in the system's order, each with its addresses: loopback
// and link-local addresses left out, both IP versions kept, interfaces without any address left
// out.
class NetworkInterfaces {
 public:
  using List = QList<QList<QHostAddress>>;

  // The system's interfaces, unless another source of the list is given.
  explicit NetworkInterfaces(std::function<List()> source = {});

  List list() const;
  static List system();

 private:
  std::function<List()> source_;
};
