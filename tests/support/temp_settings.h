#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <utility>

#include "foundation/clock.h"
#include "platform/key_value_store.h"
#include "route/kiosk_root.h"

// A settings table of its own in a temporary folder, loaded at once, on a composition root of its
// own on the test's clock: while that is the newest root alive, SpUtil reads and writes this
// table. Roots made later share it (and the clock) through options(). Dropped with this object.
// Hold it in a std::optional and emplace() it in init(): the old one goes before the new loads.
// Given a folder, the table is kept there instead, for a reader after this object (and the
// program) ended.
class TempSettings {
 public:
  explicit TempSettings(Clock& clock, QString folder = {})
      : clock_(clock), folder_(std::move(folder)) {
    load();
  }
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;

  // What a later root is given to share the table and the clock.
  KioskRoot::Options options() {
    KioskRoot::Options options;
    options.settingsTable = &*table_;
    options.clock = &clock_;
    return options;
  }
  KioskRoot& root() { return *root_; }
  QString path() const {
    const QString name = QStringLiteral("settings.json");
    return folder_.isEmpty() ? dir_.filePath(name) : QDir(folder_).filePath(name);
  }

  // The table read again from its file, as a restart of the kiosk reads it; no root made on
  // options() may be alive.
  void restart() {
    root_.reset();
    table_.reset();
    load();
  }

 private:
  void load() {
    table_.emplace(path());
    root_.emplace(options());
  }

  Clock& clock_;
  QString folder_;
  QTemporaryDir dir_;
  std::optional<KeyValueStore> table_;
  std::optional<KioskRoot> root_;
};
