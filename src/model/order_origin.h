#pragma once

#include <QDateTime>
#include <string>

// Where and when a kiosk record is made: the company, branch and terminal the kiosk is set up for
// and the present moment. The callers read them (settings, clock) and hand them to the records'
// builders, which read neither themselves.
struct OrderOrigin {
  std::string companyId;
  std::string branchId;
  std::string terminal;
  QDateTime moment;
};
