#include "services/kiosk_origin.h"

#include "foundation/clock.h"
#include "services/settings_keys.h"
#include "services/sp_util.h"

OrderOrigin kioskOrigin(const Clock& clock) {
  return {SpUtil::getString(SettingsKeys::companyId), SpUtil::getString(SettingsKeys::branchId),
          SpUtil::getString(SettingsKeys::terminalName), clock.now()};
}
