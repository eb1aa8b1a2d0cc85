#include "services/sp_util.h"

#include "generated/json/base/json.h"
#include "platform/key_value_store.h"

std::string SpUtil::getString(std::string_view key, std::string_view defValue) {
  if (const KioskSettings* s = settings()) return s->getString(key, defValue);
  return std::string(defValue);
}

bool SpUtil::getBool(std::string_view key) {
  const KioskSettings* s = settings();
  return s && s->getBool(key);
}

std::optional<bool> SpUtil::putString(std::string_view key, std::string_view value) {
  if (KioskSettings* s = settings()) return s->putString(key, value);
  return std::nullopt;
}

std::optional<bool> SpUtil::putBool(std::string_view key, bool value) {
  if (KioskSettings* s = settings()) return s->putBool(key, value);
  return std::nullopt;
}

std::optional<Json> SpUtil::getObject() {
  if (const KioskSettings* s = settings()) return s->getObject();
  return std::nullopt;
}

SettingsNotifier& SpUtil::notifier() {
  if (KioskSettings* s = settings()) return s->notifier();
  static SettingsNotifier idle;
  return idle;
}

QString SpUtil::storeFilePath() {
  const KioskSettings* s = settings();
  return s ? s->storeFilePath() : KeyValueStore::defaultPath();
}
