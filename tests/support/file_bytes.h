#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes as they are on disk; none when it cannot be read.
inline QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
