#pragma once

#include <QObject>
#include <QString>
#include <functional>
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

// The kiosk's settings over one loaded settings table, which the composition root makes and
// hands to what reads or writes them. Reads never fail (a missing key gives the default); a write
// is visible to every later read at once, and is announced.
class KioskSettings {
 public:
  // Reads and writes table, which outlives it.
  explicit KioskSettings(KeyValueStore& table);
  KioskSettings(const KioskSettings&) = delete;
  KioskSettings& operator=(const KioskSettings&) = delete;

  std::string getString(std::string_view key, std::string_view defValue = "") const;
  bool getBool(std::string_view key) const;
  // Whether the value was persisted. A value not persisted is read all the same, and the next
  // write persists it with the rest; staff are told of the first failed write.
  bool putString(std::string_view key, std::string_view value);
  bool putBool(std::string_view key, bool value);

  // The current branch record under "branch": its JSON text, or "" for an absent record.
  template <class Record>
  bool putObject(const Record* record) {
    return putString(SettingsKeys::branch, record ? record->toJson().dump() : std::string());
  }
  std::optional<Json> getObject() const;
  // The converter's result for the branch record, or absent when there is none.
  template <class Converter>
  auto getObj(Converter&& converter) const
      -> std::optional<std::invoke_result_t<Converter&, const Json&>> {
    std::optional<std::invoke_result_t<Converter&, const Json&>> result;
    withObject([&](const Json& object) { result.emplace(converter(object)); });
    return result;
  }

  // Announces the writes through this object.
  SettingsNotifier& notifier() { return notifier_; }

  // The file of the table.
  QString storeFilePath() const;

 private:
  bool put(std::string_view key, const std::function<bool(KeyValueStore&)>& write);
  // Calls use with the branch record when there is one.
  void withObject(const std::function<void(const Json&)>& use) const;

  KeyValueStore& table_;
  SettingsNotifier notifier_;
};
