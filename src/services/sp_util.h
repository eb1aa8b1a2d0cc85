#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "generated/json/base/json_fwd.h"
#include "services/settings_keys.h"

class KeyValueStore;

// Announces every written key, for holders of copies (the cart keeps the branch and device ids).
class SettingsNotifier : public QObject {
  Q_OBJECT
 Q_SIGNALS:
  void changed(const QString& key);
};

// The single door to the settings table of the newest composition root alive, which loads it as
// it is made and owns it. Reads never fail (a missing key, or a read while no root is alive,
// gives the default); a write is visible to every later read at once.
class SpUtil {
 public:
  // Completes with the one instance once the table is loaded: by the newest root alive, else by
  // the root made on first use. Defined with the root.
  static QCoro::Task<SpUtil*> getInstance();

  static std::string getString(std::string_view key, std::string_view defValue = "");
  static bool getBool(std::string_view key);
  // Absent while no root is alive (the write is dropped); else whether it was persisted. A value
  // not persisted is read all the same, and the next write persists it with the rest.
  static std::optional<bool> putString(std::string_view key, std::string_view value);
  static std::optional<bool> putBool(std::string_view key, bool value);

  // The current branch record under "branch": its JSON text, or "" for an absent record.
  template <class Record>
  static std::optional<bool> putObject(const Record* record) {
    return putString(SettingsKeys::branch, record ? record->toJson().dump() : std::string());
  }
  static std::optional<Json> getObject();
  // The converter's result for the branch record, or absent when there is none.
  template <class Converter>
  static auto getObj(Converter&& converter)
      -> std::optional<std::invoke_result_t<Converter&, const Json&>> {
    std::optional<std::invoke_result_t<Converter&, const Json&>> result;
    withObject([&](const Json& object) { result.emplace(converter(object)); });
    return result;
  }

  static SettingsNotifier& notifier();

  // The file of the table in use; the default one while no root is alive.
  static QString storeFilePath();

 private:
  SpUtil() = default;
  // Writes through write and announces the key; staff are told of the first failed write.
  static std::optional<bool> put(std::string_view key,
                                 const std::function<bool(KeyValueStore&)>& write);
  // Calls use with the branch record when there is one.
  static void withObject(const std::function<void(const Json&)>& use);
  // The newest root's table; null while none is alive. Defined with the root.
  static KeyValueStore* prefs();
};
