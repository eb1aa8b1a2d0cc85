#include "widgets/signature_pad.h"

#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

SignaturePad::SignaturePad(QWidget* parent, QColor pen, double penWidth)
    : QWidget(parent), pen_(pen), penWidth_(penWidth) {}

void SignaturePad::clear() {
  strokes_.clear();
  drawing_ = false;
  update();
  Q_EMIT changed();
}

void SignaturePad::drawStrokes(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(pen_, penWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  for (const QPainterPath& stroke : strokes_) {
    if (stroke.elementCount() == 1)
      painter.drawPoint(stroke.currentPosition());  // a dot
    else
      painter.drawPath(stroke);
  }
}

QImage SignaturePad::toImage() const {
  QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  drawStrokes(painter);
  return image;
}

QByteArray SignaturePad::toPng() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  toImage().save(&buffer, "PNG");
  return bytes;
}

std::string SignaturePad::toPngBase64() const { return toPng().toBase64().toStdString(); }

void SignaturePad::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(238, 238, 238));
  drawStrokes(painter);
}

void SignaturePad::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  drawing_ = true;
  QPainterPath stroke;
  stroke.moveTo(event->position());
  strokes_.push_back(stroke);
  update();
  Q_EMIT changed();
}

void SignaturePad::mouseMoveEvent(QMouseEvent* event) {
  if (!drawing_ || strokes_.empty()) return;
  strokes_.back().lineTo(event->position());
  update();
}

void SignaturePad::mouseReleaseEvent(QMouseEvent* event) {
  if (drawing_ && !strokes_.empty() && rect().contains(event->position().toPoint()))
    strokes_.back().lineTo(event->position());
  drawing_ = false;
  update();
}
