#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// A picture of the assets' "images" folder ("tick.png") scaled to fit a size in logical pixels,
// keeping its proportions; a null pixmap when the file is missing.
QPixmap assetPixmap(const QString& fileName, QSize size);
