#include "platform/key_value_store.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QStandardPaths>

#include "foundation/byte_view.h"
#include "generated/json/base/json_text.h"
#include "platform/durable_file.h"

QString KeyValueStore::defaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/settings.json");
}

KeyValueStore::KeyValueStore(QString path) : path_(std::move(path)) {
  QFile file(path_);
  if (!file.exists()) return;
  bool ok = false;
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    Json parsed = parseJson(viewOf(bytes));
    if (parsed.is_object()) {
      table_ = std::move(parsed);
      ok = true;
    }
    file.close();
  }
  if (!ok) keptAside_ = keepAside(path_);
}

QString KeyValueStore::keepAside(const QString& path) {
  const QString aside =
      path + QStringLiteral(".corrupt-") +
      QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
  return QFile::rename(path, aside) ? aside : QString();
}

namespace {

// Valid UTF-8 as it is; anything else with each invalid sequence replaced by U+FFFD, so every
// value stored can be written out and read back.
std::string validText(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
  if (view.isValidUtf8()) return std::string(bytes);
  return QString::fromUtf8(view).toStdString();
}

}  // namespace

std::optional<std::string> KeyValueStore::text(std::string_view key) const {
  auto it = table_.find(key);
  if (it == table_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<bool> KeyValueStore::boolean(std::string_view key) const {
  auto it = table_.find(key);
  if (it == table_.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

bool KeyValueStore::putText(std::string_view key, std::string_view value) {
  table_[validText(key)] = validText(value);
  return save();
}

bool KeyValueStore::putBoolean(std::string_view key, bool value) {
  table_[validText(key)] = value;
  return save();
}

bool KeyValueStore::save() {
  // Every text in the table is valid UTF-8 (validText); the handler only keeps a slip from
  // making the table unwritable.
  const std::string text = table_.dump(2, ' ', false, Json::error_handler_t::replace);
  const DurableFile::Result written = DurableFile::write(path_, text, DurableFile::ownerOnly);
  writeError_ = written.error;
  return bool(written);
}
