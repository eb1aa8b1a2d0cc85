#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>

// Named arguments of a text: {{"amount", "5.00"}} fills "{amount}"; the name "0" fills "{0}".
using TrArgs = QList<std::pair<QString, QString>>;

// The interface texts. One JSON message table per locale ("en_US", "zh_CH") in the folder
// "i18n" of the assets; nested objects give dotted keys ({"menu": {"viewOrder": ...}} holds
// "menu.viewOrder"). A key that the table in use lacks reads as the key itself.
class TranslationService : public QObject {
  Q_OBJECT

 public:
  explicit TranslationService(QObject* parent = nullptr);

  // "en_US", "zh_CH", in this order.
  static const QStringList& supportedLocales();
  // "en_US".
  static QString fallbackLocale();
  // The supported locale for a locale name ("en-GB", "zh_CN", "en", "en_us"), split at "_" (or,
  // without one, at "-") into language and country: the locale equal in both, else the first one
  // with the same language, else the fallback.
  static QString localeFor(QStringView name);
  // localeFor the system's locale name.
  static QString systemLocale();
  // The table file of a locale in a folder: "<dir>/<locale>.json", or "<dir>/<language>.json"
  // when only that one exists.
  static QString tableFile(const QString& dir, const QString& locale);
  // Fills the "{name}" places of a text in one pass; places without an argument stay as they are.
  static QString format(const QString& text, const TrArgs& args);

  // Reads the tables of every supported locale from a folder (default: "i18n" of the assets). A
  // missing or unreadable table leaves that locale without texts; false when any table failed.
  bool loadTables(const QString& dir = {});
  // The program's start: loads the tables and switches to the system's locale.
  bool start();

  const QString& currentLocale() const { return current_; }
  // The language part of the locale in use: "en" or "zh". The interface language, by which
  // NameHelper picks the names of the records.
  QString languageCode() const;
  // Switches by a locale code, matched as by localeFor. Announces localeChanged when the locale
  // in use changes. Returns the locale in use afterwards.
  QString setLocale(QStringView code);

  // The text of a key in the locale in use, its arguments filled; the key itself when missing.
  QString translate(const QString& key, const TrArgs& args = {}) const;
  bool contains(const QString& key) const;
  // The keys of a locale's table, sorted.
  QStringList keys(const QString& locale) const;
  // The raw text of a key in a locale's table, or an empty text when it has none.
  QString rawText(const QString& locale, const QString& key) const;

 Q_SIGNALS:
  void localeChanged();

 private:
  using Table = QHash<QString, QString>;
  QHash<QString, Table> tables_;
  QString current_;
};
