#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "generated/json/base/json_fwd.h"
#include "services/kiosk_settings.h"

// The static face of the settings (KioskSettings) of the newest composition root alive, for what
// has no root to hand: the kiosk's own parts take the settings object from their root instead.
// Reads never fail (a missing key, or a read while no root is alive, gives the default).
class SpUtil {
 public:
  // Completes with the one instance once the newest root alive has loaded its table (a root loads
  // it as it is made). Defined with the root.
  static QCoro::Task<SpUtil*> getInstance();

  static std::string getString(std::string_view key, std::string_view defValue = "");
  static bool getBool(std::string_view key);
  // Absent while no root is alive (the write is dropped); else whether it was persisted.
  static std::optional<bool> putString(std::string_view key, std::string_view value);
  static std::optional<bool> putBool(std::string_view key, bool value);

  template <class Record>
  static std::optional<bool> putObject(const Record* record) {
    if (KioskSettings* s = settings()) return s->putObject(record);
    return std::nullopt;
  }
  static std::optional<Json> getObject();
  template <class Converter>
  static auto getObj(Converter&& converter)
      -> std::optional<std::invoke_result_t<Converter&, const Json&>> {
    if (const KioskSettings* s = settings()) return s->getObj(std::forward<Converter>(converter));
    return std::nullopt;
  }

  // The newest root's announcements; one that announces nothing while no root is alive.
  static SettingsNotifier& notifier();

  // The file of the table in use; the default one while no root is alive.
  static QString storeFilePath();

 private:
  SpUtil() = default;
  // The newest root's settings; null while none is alive. Defined with the root.
  static KioskSettings* settings();
};
