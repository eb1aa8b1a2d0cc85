#include "widgets/text_button.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/design_scale.h"

TextButton::TextButton(Look look, QWidget* parent) : TapArea(parent), look_(look) {}

void TextButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool outlined = look_.outline.alpha() > 0;
  const double pen = outlined ? std::max(1.0, DesignScale::pxF(look_.outlineUnits)) : 0.0;
  const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
  const double radius = DesignScale::pxF(look_.radiusUnits);
  QPainterPath path;
  path.addRoundedRect(box, radius, radius);
  painter.fillPath(path, look_.fill);
  if (outlined) painter.strokePath(path, QPen(look_.outline, pen));
  if (!icon().isNull()) {
    // An icon button: the icon centred at half the height.
    const int side = height() / 2;
    icon().paint(&painter, QRect(QPoint(), QSize(side, side))
                               .translated(rect().center() - QPoint(side / 2, side / 2)));
    return;
  }
  painter.setPen(look_.label);
  painter.setFont(DesignScale::font(look_.fontUnits, look_.weight));
  painter.drawText(rect(), Qt::AlignCenter, text());
}
