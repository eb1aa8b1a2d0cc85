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
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal outline = look_.outlineWidth > 0 ? DesignScale::pxF(look_.outlineWidth) : 0;
  const qreal inset = outline > 0 ? outline / 2 : 0;
  const qreal radius = DesignScale::pxF(look_.radius);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
  painter.fillPath(path, look_.fill);
  if (outline > 0) painter.strokePath(path, QPen(look_.outline, outline));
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
