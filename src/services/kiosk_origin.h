#pragma once

#include "model/order_origin.h"

// Where and when a record is made now: the settings "companyId", "branchId" and "terminalName"
// as they stand and the clock's present moment.
OrderOrigin kioskOrigin();
