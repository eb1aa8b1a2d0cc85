// Paints the kiosk's own artwork under assets/images: the log-in screen's background and the
// small mark beside "Powered By VELMIX". Run: kiosk_artwork <assets/images folder>.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

#include "checkout_artwork.h"

namespace {

// A fern frond: a curved stem with leaflets that shrink toward the tip.
void drawFrond(QPainter& painter, QPointF base, double length, double angle, QColor colour) {
  painter.save();
  painter.translate(base);
  painter.rotate(angle);
  painter.setPen(QPen(colour, length * 0.012, Qt::SolidLine, Qt::RoundCap));
  QPainterPath stem;
  stem.moveTo(0, 0);
  stem.quadTo(length * 0.15, -length * 0.5, 0, -length);
  painter.drawPath(stem);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  const int leaflets = 14;
  for (int i = 1; i < leaflets; ++i) {
    const double t = double(i) / leaflets;
    const QPointF at = stem.pointAtPercent(t);
    const double size = length * 0.16 * (1.0 - t * 0.85);
    for (int side : {-1, 1}) {
      painter.save();
      painter.translate(at);
      painter.rotate(side * (58 - 20 * t));
      QPainterPath leaf;
      leaf.moveTo(0, 0);
      leaf.quadTo(size * 0.35 * side, -size * 0.5, 0, -size);
      leaf.quadTo(-size * 0.12 * side, -size * 0.5, 0, 0);
      painter.drawPath(leaf);
      painter.restore();
    }
  }
  painter.restore();
}

QImage background() {
  QImage image(1080, 1920, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 1920);
  sky.setColorAt(0.0, QColor(14, 62, 74));
  sky.setColorAt(0.55, QColor(28, 104, 112));
  sky.setColorAt(1.0, QColor(9, 40, 50));
  painter.fillRect(image.rect(), sky);
  // Soft lights, as in a dim dining room.
  const struct {
    double x, y, r;
    int alpha;
  } lights[] = {
      {180, 300, 420, 70}, {900, 520, 360, 55}, {540, 1500, 620, 45}, {80, 1300, 300, 40}};
  for (const auto& light : lights) {
    QRadialGradient glow(QPointF(light.x, light.y), light.r);
    glow.setColorAt(0.0, QColor(255, 214, 150, light.alpha));
    glow.setColorAt(1.0, QColor(255, 214, 150, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(light.x, light.y), light.r, light.r);
  }
  drawFrond(painter, QPointF(-40, 1980), 1300, 28, QColor(120, 200, 190, 60));
  drawFrond(painter, QPointF(1120, 1960), 1150, -32, QColor(120, 200, 190, 48));
  drawFrond(painter, QPointF(980, 260), 700, 200, QColor(150, 220, 210, 36));
  // A darker band where the form stands, so white text reads well.
  QLinearGradient band(0, 520, 0, 1500);
  band.setColorAt(0.0, QColor(0, 0, 0, 0));
  band.setColorAt(0.3, QColor(0, 0, 0, 70));
  band.setColorAt(0.7, QColor(0, 0, 0, 70));
  band.setColorAt(1.0, QColor(0, 0, 0, 0));
  painter.fillRect(QRect(0, 520, 1080, 980), band);
  return image;
}

QImage mark() {
  QImage image(188, 140, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawFrond(painter, QPointF(70, 136), 150, 30, Qt::white);
  painter.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath v;
  v.moveTo(104, 34);
  v.lineTo(136, 110);
  v.lineTo(178, 20);
  painter.drawPath(v);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <assets/images folder>\n", argv[0]);
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  const bool ok = background().save(dir.filePath("starter-image.jpg"), "JPG", 85) &&
                  mark().save(dir.filePath("logo-topleft.png"), "PNG") &&
                  saveCheckoutArtwork(dir);
  if (!ok) std::fprintf(stderr, "cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
