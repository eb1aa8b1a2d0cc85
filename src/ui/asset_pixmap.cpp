#include "ui/asset_pixmap.h"

#include <QHash>
#include <QImage>

#include "services/asset_paths.h"

QPixmap assetPixmap(const QString& fileName, QSize size) {
  // Images, not pixmaps: they may outlive the application object at the exit.
  static QHash<QString, QImage> loaded;
  auto it = loaded.find(fileName);
  if (it == loaded.end())
    it = loaded.insert(fileName, QImage(AssetPaths::locate(QStringLiteral("images/") + fileName)));
  if (it->isNull() || size.isEmpty()) return {};
  return QPixmap::fromImage(it->scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
