#include "components/passcode_button.h"

#include <QPainter>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"

PasscodeButton::PasscodeButton(QString label, std::function<void()> onTap, QWidget* parent)
    : TapArea(parent), label_(std::move(label)), face_(Face::Digit), onTap_(std::move(onTap)) {
  connect(this, &TapArea::tapped, this, [this] {
    if (onTap_) onTap_();
  });
}

PasscodeButton::PasscodeButton(Face face, std::function<void()> onTap, QWidget* parent)
    : PasscodeButton(QString(), std::move(onTap), parent) {
  face_ = face;
}

QSize PasscodeButton::sizeHint() const {
  const DesignScale::Use scale(this);
  return DesignScale::size(kSize, kSize);
}

void PasscodeButton::paintEvent(QPaintEvent*) {
  const DesignScale::Use scale(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double border = DesignScale::pxF(kBorder);
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  painter.setPen(QPen(AppTheme::primary, border));
  painter.setBrush(face_ == Face::Enter ? AppTheme::primary : QColor(Qt::white));
  painter.drawRect(box);
  const int icon = DesignScale::px(kIconSize);
  const QRect iconRect((width() - icon) / 2, (height() - icon) / 2, icon, icon);
  switch (face_) {
    case Face::Digit:
      painter.setPen(AppTheme::primary);
      painter.setFont(DesignScale::font(kLabelSize, QFont::Bold));
      painter.drawText(rect(), Qt::AlignCenter, label_);
      break;
    case Face::Backspace:
      painter.drawPixmap(iconRect, Icons::pixmap(StandardIcon::Backspace, icon, AppTheme::primary));
      break;
    case Face::Enter:
      painter.drawPixmap(iconRect, Icons::pixmap(KelIcon::enter, icon, Qt::white));
      break;
  }
}
