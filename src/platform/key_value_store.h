#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "generated/json/base/json.h"

// The kiosk's persistent table of texts and booleans: one JSON file, loaded once, written through
// whole (DurableFile) on every change, readable only by its owner. A change whose write fails
// stays in the table, the file keeps what it held, and the next change writes the whole table
// again.
class KeyValueStore {
 public:
  // The file under the user's application config folder.
  static QString defaultPath();

  // Loads the file. A missing file is an empty table; an unreadable or corrupt one is kept aside
  // (renamed with a ".corrupt" suffix) and the table starts empty.
  explicit KeyValueStore(QString path);

  std::optional<std::string> text(std::string_view key) const;
  std::optional<bool> boolean(std::string_view key) const;
  // Texts (keys too) are stored as valid UTF-8: invalid sequences become U+FFFD.
  bool putText(std::string_view key, std::string_view value);
  bool putBoolean(std::string_view key, bool value);

  const QString& path() const { return path_; }
  // Where a corrupt file was moved at load, if it was.
  const QString& keptAside() const { return keptAside_; }
  // Why the last write failed, for a log line; empty when the file holds the table.
  const std::string& writeError() const { return writeError_; }

  // Moves a file that cannot be read out of the way, so a new one can start without losing it
  // (this table's file at load, the journal of unbooked sales): renamed to its path +
  // ".corrupt-" + the UTC moment (yyyyMMddHHmmsszzz). Where it went, or "" when it could not be
  // moved.
  static QString keepAside(const QString& path);

 private:
  bool save();

  QString path_;
  QString keptAside_;
  std::string writeError_;
  Json table_ = Json::object();
};
