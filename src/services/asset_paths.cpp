#include "services/asset_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList AssetPaths::roots() {
  QStringList candidates;
  if (QCoreApplication::instance()) {
    const QString appDir = QCoreApplication::applicationDirPath();
    candidates << appDir + "/assets" << appDir + "/../assets";
  }
  candidates << QDir::currentPath() + "/assets";
#ifdef KIOSK_ASSETS_DIR
  candidates << QStringLiteral(KIOSK_ASSETS_DIR);
#endif
  QStringList roots;
  for (const QString& candidate : candidates) {
    const QString clean = QDir::cleanPath(candidate);
    if (!roots.contains(clean)) roots << clean;
  }
  return roots;
}

QString AssetPaths::locate(const QString& relativePath) {
  if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath)) return {};
  for (const QString& root : roots()) {
    const QString path = QDir::cleanPath(root + "/" + relativePath);
    if (QFileInfo::exists(path)) return path;
  }
  return {};
}
