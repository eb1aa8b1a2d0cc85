#include "services/sp_util.h"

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

std::string SpUtil::getString(std::string_view key, std::string_view defValue) {
  if (auto* p = prefs())
    if (auto value = p->text(key)) return *value;
  return std::string(defValue);
}

bool SpUtil::getBool(std::string_view key) {
  if (auto* p = prefs())
    if (auto value = p->boolean(key)) return *value;
  return false;
}

std::optional<bool> SpUtil::putString(std::string_view key, std::string_view value) {
  return put(key, [&](KeyValueStore& table) { return table.putText(key, value); });
}

std::optional<bool> SpUtil::putBool(std::string_view key, bool value) {
  return put(key, [&](KeyValueStore& table) { return table.putBoolean(key, value); });
}

std::optional<bool> SpUtil::put(std::string_view key,
                                const std::function<bool(KeyValueStore&)>& write) {
  auto* p = prefs();
  if (!p) return std::nullopt;
  const bool wasFailing = !p->writeError().empty();
  const bool written = write(*p);
  reportFirstFailure(*p, wasFailing, written);
  Q_EMIT notifier().changed(QString::fromUtf8(key.data(), qsizetype(key.size())));
  return written;
}

std::optional<Json> SpUtil::getObject() {
  const std::string text = getString(SettingsKeys::branch);
  if (text.empty()) return std::nullopt;
  Json value = parseJson(text);
  if (!value.is_object()) return std::nullopt;
  return value;
}

void SpUtil::withObject(const std::function<void(const Json&)>& use) {
  if (const auto object = getObject()) use(*object);
}

SettingsNotifier& SpUtil::notifier() {
  static SettingsNotifier n;
  return n;
}

QString SpUtil::storeFilePath() {
  const KeyValueStore* table = prefs();
  return table ? table->path() : KeyValueStore::defaultPath();
}
