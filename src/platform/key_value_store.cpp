#include "platform/key_value_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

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
    Json parsed = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_object()) {
      table_ = std::move(parsed);
      ok = true;
    }
    file.close();
  }
  if (!ok) {
    keptAside_ = path_ + QStringLiteral(".corrupt-") +
                 QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    if (!QFile::rename(path_, keptAside_)) keptAside_.clear();
  }
}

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
  table_[std::string(key)] = std::string(value);
  return save();
}

bool KeyValueStore::putBoolean(std::string_view key, bool value) {
  table_[std::string(key)] = value;
  return save();
}

bool KeyValueStore::save() {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const std::string text = table_.dump(2);
  if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
  QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}
