#include "widgets/face_button.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/plain_label.h"

FaceButton::FaceButton(Look look, QWidget* parent)
    : TapArea(parent), look_(look), label_(plainLabel(QString(), this)) {
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  setLabelColor(label_, look_.labelColor);
  applyScale();
}

void FaceButton::setText(const QString& text) { label_->setText(text); }
QString FaceButton::text() const { return label_->text(); }

void FaceButton::applyScale() { label_->setFont(DesignScale::font(look_.fontSize, look_.weight)); }

void FaceButton::resizeEvent(QResizeEvent*) {
  applyScale();
  label_->setGeometry(rect());
}

void FaceButton::changeEvent(QEvent* event) {
  TapArea::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

void FaceButton::paintEvent(QPaintEvent*) {
  paintFace(this, look_.fill, look_.radius, look_.outline, look_.outlineWidth);
}

void paintFace(QWidget* widget, QColor fill, double radiusUnits, QColor outline,
               double outlineUnits) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal width = outlineUnits > 0 ? DesignScale::pxF(outlineUnits) : 0;
  const qreal radius = DesignScale::pxF(radiusUnits);
  QPainterPath path;
  path.addRoundedRect(QRectF(widget->rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2),
                      radius, radius);
  if (fill.alpha() > 0) painter.fillPath(path, fill);
  if (width > 0 && outline.alpha() > 0) painter.strokePath(path, QPen(outline, width));
}

namespace FaceLooks {
FaceButton::Look back() {
  return {Qt::white, AppTheme::text, 1, 8, AppTheme::text, 30, QFont::Bold};
}
FaceButton::Look ok() { return {Qt::white, AppTheme::grey, 2, 8, AppTheme::text, 30, QFont::Bold}; }
FaceButton::Look filled(QColor colour) {
  return {colour, Qt::transparent, 0, 8, Qt::white, 30, QFont::Bold};
}
}  // namespace FaceLooks
