#pragma once

#include <QTemporaryDir>

#include "services/sp_util.h"

// A settings table of its own in a temporary folder, loaded at once; dropped with this object.
// Hold it in a std::optional and emplace() it in init(): the old one goes before the new loads.
class TempSettings {
 public:
  TempSettings() {
    SpUtil::unload();
    SpUtil::useStoreFile(dir_.filePath(QStringLiteral("settings.json")));
    SpUtil::getInstance();
  }
  ~TempSettings() { SpUtil::unload(); }
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;

 private:
  QTemporaryDir dir_;
};
