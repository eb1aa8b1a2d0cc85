#include "checkout_artwork.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace {

QImage canvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// An amber rounded triangle with a white exclamation mark.
QImage warning() {
  QImage image = canvas(240, 240);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath triangle;
  triangle.moveTo(120, 22);
  triangle.lineTo(226, 212);
  triangle.lineTo(14, 212);
  triangle.closeSubpath();
  p.setPen(QPen(QColor(245, 166, 35), 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(245, 166, 35));
  p.drawPath(triangle);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(108, 78, 24, 82), 12, 12);
  p.drawEllipse(QPointF(120, 186), 14, 14);
  return image;
}

// A countertop card terminal with a card going in at its top.
QImage cardMachine() {
  QImage image = canvas(570, 570);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The card, half in the slot.
  QLinearGradient card(170, 20, 400, 140);
  card.setColorAt(0, QColor(35, 137, 169));
  card.setColorAt(1, QColor(5, 101, 132));
  p.setPen(Qt::NoPen);
  p.setBrush(card);
  p.drawRoundedRect(QRectF(175, 20, 220, 150), 16, 16);
  p.setBrush(QColor(240, 200, 90));
  p.drawRoundedRect(QRectF(200, 48, 46, 36), 6, 6);
  p.setBrush(QColor(255, 255, 255, 140));
  for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(200 + i * 44, 110, 34, 10), 4, 4);
  // The body.
  QLinearGradient body(0, 110, 0, 560);
  body.setColorAt(0, QColor(74, 80, 86));
  body.setColorAt(1, QColor(40, 44, 48));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(130, 110, 310, 450), 44, 44);
  p.setBrush(QColor(20, 22, 24));
  p.drawRoundedRect(QRectF(165, 118, 240, 12), 6, 6);
  // The screen, with a contactless sign.
  p.setBrush(QColor(108, 190, 191));
  p.drawRoundedRect(QRectF(165, 160, 240, 150), 16, 16);
  p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 3; ++i) {
    const double r = 22 + i * 20;
    p.drawArc(QRectF(270 - r, 235 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
  }
  // The keys.
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      QColor key(210, 214, 218);
      if (row == 3 && col == 0) key = QColor(229, 57, 53);
      if (row == 3 && col == 2) key = QColor(67, 160, 71);
      p.setBrush(key);
      p.drawRoundedRect(QRectF(180 + col * 76, 335 + row * 52, 58, 38), 10, 10);
    }
  return image;
}

// A QR-like square of modules with the three finder squares.
void drawCode(QPainter& p, QRectF box, QColor ink, quint32 seed) {
  constexpr int n = 21;
  const double m = box.width() / n;
  QRandomGenerator random(seed);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  const auto inFinder = [](int x, int y) {
    return (x < 8 && y < 8) || (x >= n - 8 && y < 8) || (x < 8 && y >= n - 8);
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (!inFinder(x, y) && random.bounded(2))
        p.drawRect(QRectF(box.x() + x * m, box.y() + y * m, m + 0.5, m + 0.5));
  for (const QPointF at : {QPointF(0, 0), QPointF(n - 7, 0), QPointF(0, n - 7)}) {
    const QRectF outer(box.x() + at.x() * m, box.y() + at.y() * m, 7 * m, 7 * m);
    p.setBrush(ink);
    p.drawRect(outer);
    p.setBrush(Qt::white);
    p.drawRect(outer.adjusted(m, m, -m, -m));
    p.setBrush(ink);
    p.drawRect(outer.adjusted(2 * m, 2 * m, -2 * m, -2 * m));
  }
}

// A phone showing a payment code.
QImage phoneWithCode() {
  QImage image = canvas(400, 400);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(5, 101, 132));
  p.drawRoundedRect(QRectF(105, 20, 190, 360), 30, 30);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(118, 56, 164, 280), 12, 12);
  p.setBrush(QColor(35, 137, 169));
  p.drawRoundedRect(QRectF(175, 34, 50, 8), 4, 4);
  drawCode(p, QRectF(132, 110, 136, 136), QColor(30, 30, 30), 7);
  p.setBrush(QColor(108, 190, 191));
  p.drawRoundedRect(QRectF(140, 270, 120, 36), 18, 18);
  return image;
}

// A payment code in a scanner's frame.
QImage codeInFrame() {
  QImage image = canvas(400, 400);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(70, 70, 260, 260), 24, 24);
  drawCode(p, QRectF(105, 105, 190, 190), QColor(5, 101, 132), 11);
  p.setPen(QPen(QColor(108, 190, 191), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  const double a = 40, l = 70, b = 360;
  for (const auto& corner : {std::pair{a, a}, std::pair{b, a}, std::pair{a, b}, std::pair{b, b}}) {
    const double sx = corner.first == a ? 1 : -1, sy = corner.second == a ? 1 : -1;
    QPainterPath path;
    path.moveTo(corner.first, corner.second + sy * l);
    path.lineTo(corner.first, corner.second);
    path.lineTo(corner.first + sx * l, corner.second);
    p.drawPath(path);
  }
  p.setPen(QPen(QColor(229, 57, 53, 200), 6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(90, 200), QPointF(310, 200));
  return image;
}

}  // namespace

bool saveCheckoutArtwork(const QDir& dir) {
  return warning().save(dir.filePath("warning.png"), "PNG") &&
         cardMachine().save(dir.filePath("ccMachine.png"), "PNG") &&
         phoneWithCode().save(dir.filePath("citconVenmo.png"), "PNG") &&
         codeInFrame().save(dir.filePath("citconAlipay.png"), "PNG");
}
