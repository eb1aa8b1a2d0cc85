#include "services/translation_service.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtDebug>
#include <algorithm>

#include "foundation/byte_view.h"
#include "generated/json/base/json.h"
#include "generated/json/base/json_text.h"
#include "services/asset_paths.h"
#include "services/log_categories.h"

namespace {

constexpr qint64 kMaxTableBytes = 4 * 1024 * 1024;
constexpr int kMaxDepth = 16;

std::pair<QStringView, QStringView> splitLocale(QStringView name) {
  const QChar separator = name.contains(u'_') ? u'_' : u'-';
  const QList<QStringView> parts = name.split(separator);
  const QStringView language = parts.isEmpty() ? QStringView() : parts[0];
  const QStringView country = parts.size() > 1 ? parts[1] : QStringView();
  return {language, country};
}

// Adds the string leaves of a table object under dotted keys; other values are skipped.
void flatten(const Json& object, const QString& prefix, int depth, QHash<QString, QString>& table,
             const QString& file) {
  for (const auto& [name, value] : object.items()) {
    if (name.empty()) continue;
    const QString key = prefix.isEmpty() ? QString::fromStdString(name)
                                         : prefix + u'.' + QString::fromStdString(name);
    if (value.is_object()) {
      if (depth < kMaxDepth) flatten(value, key, depth + 1, table, file);
    } else if (value.is_string()) {
      table.insert(key, QString::fromStdString(value.get<std::string>()));
    } else {
      qCWarning(kioskLog).noquote() << "message table" << file << ": key" << key << "is not a text";
    }
  }
}

bool readTable(const QString& file, QHash<QString, QString>& table) {
  QFile in(file);
  if (file.isEmpty() || !in.open(QIODevice::ReadOnly)) {
    qCWarning(kioskLog).noquote() << "message table" << file << "cannot be opened";
    return false;
  }
  if (in.size() > kMaxTableBytes) {
    qCWarning(kioskLog).noquote() << "message table" << file << "is too large";
    return false;
  }
  const QByteArray bytes = in.readAll();
  const Json document = parseJson(viewOf(bytes));
  if (document.is_discarded() || !document.is_object()) {
    qCWarning(kioskLog).noquote() << "message table" << file << "is not a JSON object";
    return false;
  }
  flatten(document, QString(), 0, table, file);
  return true;
}

}  // namespace

TranslationService::TranslationService(QObject* parent)
    : QObject(parent), current_(fallbackLocale()) {}

const QStringList& TranslationService::supportedLocales() {
  static const QStringList locales{QStringLiteral("en_US"), QStringLiteral("zh_CH")};
  return locales;
}

QString TranslationService::fallbackLocale() { return QStringLiteral("en_US"); }

QString TranslationService::localeFor(QStringView name) {
  const auto [language, country] = splitLocale(name);
  if (language.isEmpty()) return fallbackLocale();
  for (const QString& locale : supportedLocales()) {
    const auto [supportedLanguage, supportedCountry] = splitLocale(locale);
    if (supportedLanguage == language && supportedCountry == country) return locale;
  }
  for (const QString& locale : supportedLocales()) {
    if (splitLocale(locale).first == language) return locale;
  }
  return fallbackLocale();
}

QString TranslationService::systemLocale() { return localeFor(QLocale::system().name()); }

QString TranslationService::tableFile(const QString& dir, const QString& locale) {
  const QString full = dir + u'/' + locale + QStringLiteral(".json");
  if (QFileInfo::exists(full)) return full;
  const QString byLanguage =
      dir + u'/' + splitLocale(locale).first.toString() + QStringLiteral(".json");
  if (QFileInfo::exists(byLanguage)) return byLanguage;
  return full;
}

QString TranslationService::format(const QString& text, const TrArgs& args) {
  if (args.isEmpty()) return text;
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype open = text.indexOf(u'{', i);
    if (open < 0) break;
    const qsizetype close = text.indexOf(u'}', open + 1);
    if (close < 0) break;
    const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
    if (name.contains(u'{')) {
      // "{{x}": the first brace is plain text; look again from the inner one.
      const qsizetype inner = open + 1 + name.lastIndexOf(u'{');
      out += QStringView(text).mid(i, inner - i);
      i = inner;
      continue;
    }
    out += QStringView(text).mid(i, open - i);
    const auto match = std::find_if(args.cbegin(), args.cend(),
                                    [&](const auto& arg) { return arg.first == name; });
    if (match != args.cend()) {
      out += match->second;
    } else {
      out += QStringView(text).mid(open, close - open + 1);
    }
    i = close + 1;
  }
  out += QStringView(text).mid(i);
  return out;
}

bool TranslationService::loadTables(const QString& dir) {
  const QString folder = dir.isEmpty() ? AssetPaths::locate(QStringLiteral("i18n")) : dir;
  bool allRead = true;
  QHash<QString, Table> tables;
  for (const QString& locale : supportedLocales()) {
    Table table;
    if (folder.isEmpty() || !readTable(tableFile(folder, locale), table)) {
      if (folder.isEmpty()) qCWarning(kioskLog) << "no message tables found under the assets";
      allRead = false;
    }
    tables.insert(locale, std::move(table));
  }
  tables_ = std::move(tables);
  return allRead;
}

bool TranslationService::start() {
  const bool loaded = loadTables();
  setLocale(systemLocale());
  return loaded;
}

QString TranslationService::languageCode() const { return current_.section(u'_', 0, 0); }

QString TranslationService::setLocale(QStringView code) {
  const QString chosen = localeFor(code);
  if (chosen != current_) {
    current_ = chosen;
    Q_EMIT localeChanged();
  }
  return current_;
}

QString TranslationService::translate(const QString& key, const TrArgs& args) const {
  const auto table = tables_.constFind(current_);
  if (table == tables_.cend()) return key;
  const auto text = table->constFind(key);
  if (text == table->cend()) return key;
  return format(*text, args);
}

bool TranslationService::contains(const QString& key) const {
  const auto table = tables_.constFind(current_);
  return table != tables_.cend() && table->contains(key);
}

QStringList TranslationService::keys(const QString& locale) const {
  QStringList result = tables_.value(locale).keys();
  result.sort();
  return result;
}

QString TranslationService::rawText(const QString& locale, const QString& key) const {
  return tables_.value(locale).value(key);
}
