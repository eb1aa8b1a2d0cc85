#include "services/sp_util.h"

#include "generated/json/base/json.h"
#include "platform/key_value_store.h"

namespace {
struct Store {
  std::unique_ptr<KeyValueStore> prefs;
  QString path;
  bool loaded = false;
};
Store& store() {
  static Store s;
  return s;
}
}  // namespace

QCoro::Task<SpUtil*> SpUtil::getInstance() {
  static SpUtil instance;
  Store& s = store();
  // Loading is one synchronous read on the event loop, so overlapping callers cannot load twice.
  if (!s.loaded) {
    s.prefs =
        std::make_unique<KeyValueStore>(s.path.isEmpty() ? KeyValueStore::defaultPath() : s.path);
    s.loaded = true;
  }
  co_return &instance;
}

KeyValueStore* SpUtil::prefs() { return store().prefs.get(); }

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
  auto* p = prefs();
  if (!p) return std::nullopt;
  const bool written = p->putText(key, value);
  Q_EMIT notifier().changed(QString::fromUtf8(key.data(), qsizetype(key.size())));
  return written;
}

std::optional<bool> SpUtil::putBool(std::string_view key, bool value) {
  auto* p = prefs();
  if (!p) return std::nullopt;
  const bool written = p->putBoolean(key, value);
  Q_EMIT notifier().changed(QString::fromUtf8(key.data(), qsizetype(key.size())));
  return written;
}

std::optional<Json> SpUtil::getObject() {
  const std::string text = getString(SettingsKeys::branch);
  if (text.empty()) return std::nullopt;
  Json value = Json::parse(text, nullptr, false);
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

void SpUtil::useStoreFile(QString path) { store().path = std::move(path); }

QString SpUtil::storeFilePath() {
  return store().path.isEmpty() ? KeyValueStore::defaultPath() : store().path;
}

void SpUtil::unload() {
  store().prefs.reset();
  store().loaded = false;
}
