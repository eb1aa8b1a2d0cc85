#include "ui/app_fonts.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

QStringList AppFonts::families() {
  return {QStringLiteral("Roboto"), QStringLiteral("Noto Sans CJK SC"),
          QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC")};
}

bool AppFonts::install() {
  const QStringList folders = {QStringLiteral(KIOSK_ASSETS_DIR "/fonts"),
                               QApplication::applicationDirPath() + "/assets/fonts"};
  for (const QString& folder : folders) {
    const QDir dir(folder);
    const QStringList files =
        dir.entryList({"*.ttf", "*.otf", "*.ttc"}, QDir::Files | QDir::Readable);
    for (const QString& file : files) QFontDatabase::addApplicationFont(dir.filePath(file));
  }
  QFont font = QApplication::font();
  font.setFamilies(families());
  QApplication::setFont(font);
  return QFontDatabase::families().contains(QStringLiteral("Roboto"));
}
