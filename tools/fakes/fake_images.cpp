#include "fakes/fake_images.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

QByteArray pngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QColor colourFor(const QString& text) {
  const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
  return QColor::fromHsv(quint8(hash[0]) * 359 / 255, 110 + quint8(hash[1]) % 80, 200);
}

QImage placeholderImage(const QString& label, QSize size, QColor color) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  QPainter painter(&image);
  painter.setPen(QPen(color.darker(160), std::max(2, size.width() / 60)));
  painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QFont font = painter.font();
    font.setPixelSize(std::max(10, std::min(size.width() / 12, size.height() / 4)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, label);
  }
  return image;
}

namespace {

void collect(const Json& value, const QString& host, std::vector<QUrl>& found) {
  if (value.is_object() || value.is_array()) {
    for (const auto& element : value) collect(element, host, found);
    return;
  }
  if (!value.is_string()) return;
  const QString text = QString::fromStdString(value.get<std::string>());
  if (!text.startsWith(QLatin1String("http://"))) return;
  const QUrl url(text);
  if (!url.isValid() || url.host() != host) return;
  if (std::find(found.begin(), found.end(), url) == found.end()) found.push_back(url);
}

}  // namespace

std::vector<QUrl> httpUrlsOnHost(const Json& value, const QString& host) {
  std::vector<QUrl> found;
  collect(value, host, found);
  return found;
}
