#include "services/kiosk_origin.h"

#include "foundation/clock.h"
#include "services/kiosk_settings.h"
#include "services/settings_keys.h"

OrderOrigin kioskOrigin(const KioskSettings& settings, const Clock& clock) {
  return {settings.getString(SettingsKeys::companyId), settings.getString(SettingsKeys::branchId),
          settings.getString(SettingsKeys::terminalName), clock.now()};
}
