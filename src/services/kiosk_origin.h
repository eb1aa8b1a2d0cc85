#pragma once

#include "model/order_origin.h"

class Clock;
class KioskSettings;

// Where and when a record is made now: the settings "companyId", "branchId" and "terminalName"
// as they stand and the clock's present moment.
OrderOrigin kioskOrigin(const KioskSettings& settings, const Clock& clock);
