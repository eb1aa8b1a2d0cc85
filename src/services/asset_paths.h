#pragma once

#include <QString>
#include <QStringList>

// Finds the resources folder "assets": beside the executable, one level above it (build trees),
// in the working directory, and finally the source tree the program was built from.
class AssetPaths {
 public:
  // The candidate folders, in the order they are tried.
  static QStringList roots();
  // The full path of a file or folder under the first root that holds it ("i18n/en_US.json"),
  // or an empty text when no root holds it.
  static QString locate(const QString& relativePath);
};
