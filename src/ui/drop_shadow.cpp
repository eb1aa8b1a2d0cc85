#include "ui/drop_shadow.h"

#include <QCryptographicHash>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmapCache>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QGraphicsDropShadowEffect* standardShadow(const QColor& colour, qreal blurRadius, QPointF offset) {
  auto* effect = new QGraphicsDropShadowEffect;
  effect->setColor(colour);
  effect->setBlurRadius(blurRadius);
  effect->setOffset(offset);
  return effect;
}

// What lies under `source` in `composed` (the source drawn over it): each premultiplied channel
// c = s + u * (1 - alpha(s)) solved for u. Under opaque pixels nothing shows, so nothing is kept.
void takeAway(QImage& composed, const QImage& source, QPoint at) {
  for (int y = 0; y < source.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* c = reinterpret_cast<QRgb*>(composed.scanLine(y + at.y())) + at.x();
    for (int x = 0; x < source.width(); ++x) {
      const int alpha = qAlpha(s[x]);
      if (alpha == 0) continue;
      if (alpha == 255) {
        c[x] = 0;
        continue;
      }
      const double keep = 255.0 / (255 - alpha);
      const auto under = [&](int composedChannel, int sourceChannel, int most) {
        const long value = std::lround((composedChannel - sourceChannel) * keep);
        return int(std::clamp<long>(value, 0, most));
      };
      const int a = under(qAlpha(c[x]), alpha, 255);
      c[x] = qRgba(under(qRed(c[x]), qRed(s[x]), a), under(qGreen(c[x]), qGreen(s[x]), a),
                   under(qBlue(c[x]), qBlue(s[x]), a), a);
    }
  }
}

// The widget's outline: black where it draws, as opaque as it draws there.
QImage outlineOf(const QPixmap& source) {
  QImage outline = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < outline.height(); ++y) {
    auto* pixel = reinterpret_cast<QRgb*>(outline.scanLine(y));
    for (int x = 0; x < outline.width(); ++x) pixel[x] &= 0xff000000u;
  }
  return outline;
}

// What the shadow of that outline is kept under among the pictures Qt keeps: the same outline
// and shadow make the same picture, for another widget or a page made again.
QString shadowKey(const QImage& outline, const QColor& colour, qreal blurRadius, QPointF offset) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (int y = 0; y < outline.height(); ++y)
    hash.addData(QByteArrayView(outline.constScanLine(y), outline.width() * 4));
  return QStringLiteral("dropShadow:%1:%2:%3,%4:%5x%6:")
             .arg(colour.rgba(), 0, 16)
             .arg(blurRadius)
             .arg(offset.x())
             .arg(offset.y())
             .arg(outline.width())
             .arg(outline.height()) +
         QString::fromLatin1(hash.result().toHex());
}

}  // namespace

DropShadow::DropShadow(const QColor& colour, qreal blurRadius, QPointF offset, QObject* parent)
    : QGraphicsEffect(parent), colour_(colour), blurRadius_(blurRadius), offset_(offset) {}

QRectF DropShadow::boundingRectFor(const QRectF& rect) const {
  return rect.united(
      rect.translated(offset_).adjusted(-blurRadius_, -blurRadius_, blurRadius_, blurRadius_));
}

void DropShadow::draw(QPainter* painter) {
  if (shadow_.isNull() || madeFor_ != sourceBoundingRect().size()) makeShadow();
  if (!shadow_.isNull()) painter->drawPixmap(shadowAt_, shadow_);
  if (!insideAnotherEffect()) {
    // drawSource() would draw the picture Qt keeps from a fade, made for another painter.
    if (std::exchange(pictured_, false)) updateBoundingRect();
    drawSource(painter);
    return;
  }
  // An effect above (a page or dialog fading in) draws its widgets into a picture with its own
  // painter, under which Qt would draw this widget offset twice: it is drawn from a picture of
  // its own, as the standard effect does. Qt keeps that picture, and gives it up on
  // updateBoundingRect() only when it was padded to the effect's bounds.
  pictured_ = true;
  QPoint at;
  const QPixmap picture = sourcePixmap(Qt::DeviceCoordinates, &at, PadToEffectiveBoundingRect);
  const QTransform transform = painter->worldTransform();
  painter->setWorldTransform(QTransform());
  painter->drawPixmap(at, picture);
  painter->setWorldTransform(transform);
}

bool DropShadow::insideAnotherEffect() const {
  const auto* widget = qobject_cast<const QWidget*>(parent());
  for (const QWidget* above = widget ? widget->parentWidget() : nullptr; above;
       above = above->parentWidget()) {
    if (above->graphicsEffect() && above->graphicsEffect()->isEnabled()) return true;
  }
  return false;
}

// The standard effect's picture of the widget's outline, made by the standard effect itself on a
// scene, with the outline taken away again: what stays is the shadow alone.
void DropShadow::makeShadow() {
  madeFor_ = sourceBoundingRect().size();
  shadow_ = QPixmap();
  QPoint paddedAt;
  const QPixmap padded =
      sourcePixmap(Qt::LogicalCoordinates, &paddedAt, PadToEffectiveBoundingRect);
  // The effect keeps that picture to draw for the widget until the widget next changes, which a
  // hidden widget may do unnoticed: the kept picture is given up at once.
  updateBoundingRect();
  if (padded.isNull()) return;
  const QRect widgetArea = sourceBoundingRect().toAlignedRect();
  const QImage outline = outlineOf(padded.copy(widgetArea.translated(-paddedAt)));
  const QRect area = boundingRectFor(QRectF(QPointF(), outline.size())).toAlignedRect();
  shadowAt_ = widgetArea.topLeft() + area.topLeft();
  const QString key = shadowKey(outline, colour_, blurRadius_, offset_);
  if (QPixmapCache::find(key, &shadow_)) return;
  QGraphicsScene scene;
  auto* item = scene.addPixmap(QPixmap::fromImage(outline));
  item->setGraphicsEffect(standardShadow(colour_, blurRadius_, offset_));
  QImage composed(area.size(), QImage::Format_ARGB32_Premultiplied);
  composed.fill(Qt::transparent);
  {
    QPainter scenePainter(&composed);
    scene.render(&scenePainter, QRectF(QPointF(), area.size()), area);
  }
  takeAway(composed, outline, -area.topLeft());
  shadow_ = QPixmap::fromImage(std::move(composed));
  QPixmapCache::insert(key, shadow_);
}

void setDropShadow(QWidget* widget, const QColor& colour, qreal blurRadius, QPointF offset) {
  widget->setGraphicsEffect(new DropShadow(colour, blurRadius, offset, widget));
}
