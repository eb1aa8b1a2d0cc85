#include "services/kiosk_settings.h"

#include "generated/json/base/json.h"
#include "generated/json/base/json_text.h"
#include "platform/key_value_store.h"
#include "services/log_categories.h"
#include "services/log_helper.h"

namespace {

// A write that failed where the last one had not: staff are told once, until a write succeeds.
void reportFirstFailure(const KeyValueStore& table, bool wasFailing, bool written) {
  if (written || wasFailing) return;
  qCWarning(kioskLog, "the settings could not be written: %s", table.writeError().c_str());
  LogHelper::logError(
      "the settings could not be written; the changes are kept in memory and "
      "written with the next one (" +
      table.writeError() + ")");
}

}  // namespace

KioskSettings::KioskSettings(KeyValueStore& table) : table_(table) {}

std::string KioskSettings::getString(std::string_view key, std::string_view defValue) const {
  if (auto value = table_.text(key)) return *value;
  return std::string(defValue);
}

bool KioskSettings::getBool(std::string_view key) const {
  if (auto value = table_.boolean(key)) return *value;
  return false;
}

bool KioskSettings::putString(std::string_view key, std::string_view value) {
  return put(key, [&](KeyValueStore& table) { return table.putText(key, value); });
}

bool KioskSettings::putBool(std::string_view key, bool value) {
  return put(key, [&](KeyValueStore& table) { return table.putBoolean(key, value); });
}

bool KioskSettings::put(std::string_view key, const std::function<bool(KeyValueStore&)>& write) {
  const bool wasFailing = !table_.writeError().empty();
  const bool written = write(table_);
  reportFirstFailure(table_, wasFailing, written);
  Q_EMIT notifier_.changed(QString::fromUtf8(key.data(), qsizetype(key.size())));
  return written;
}

std::optional<Json> KioskSettings::getObject() const {
  const std::string text = getString(SettingsKeys::branch);
  if (text.empty()) return std::nullopt;
  Json value = parseJson(text);
  if (!value.is_object()) return std::nullopt;
  return value;
}

void KioskSettings::withObject(const std::function<void(const Json&)>& use) const {
  if (const auto object = getObject()) use(*object);
}

QString KioskSettings::storeFilePath() const { return table_.path(); }
