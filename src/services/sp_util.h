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

// The single door to the settings table. Reads never fail (a missing key, or a read before the
// table is loaded, gives the default); a write is visible to every later read at once.
class SpUtil {
 public:
  // Loads the table on the first call; later calls complete with the same instance.
  static QCoro::Task<SpUtil*> getInstance();

  static std::string getString(std::string_view key, std::string_view defValue = "");
  static bool getBool(std::string_view key);
  // Absent when the table is not loaded yet (the write is dropped); else whether it was persisted.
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

  // The file that getInstance loads (tests and tools choose their own before loading).
  static void useStoreFile(QString path);
  // The settings file: the one chosen with useStoreFile, else the default one.
  static QString storeFilePath();
  // Drops the loaded table (tests only).
  static void unload();

 private:
  SpUtil() = default;
  // Calls use with the branch record when there is one.
  static void withObject(const std::function<void(const Json&)>& use);
  static KeyValueStore* prefs();
};
