#include "widgets/powered_by_velmix.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"

namespace {
QFont footerFont() { return DesignScale::font(PoweredByVELMIX::kFontUnits, QFont::Medium); }
}  // namespace

PoweredByVELMIX::PoweredByVELMIX(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize PoweredByVELMIX::sizeHint() const {
  const int textWidth = QFontMetrics(footerFont()).horizontalAdvance(text());
  return QSize(kIconPx + DesignScale::px(kGapUnits) + textWidth, DesignScale::px(kHeightUnits));
}

void PoweredByVELMIX::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont font = footerFont();
  const int textWidth = QFontMetrics(font).horizontalAdvance(text());
  const int gap = DesignScale::px(kGapUnits);
  const int rowWidth = kIconPx + gap + textWidth;
  const int x = (width() - rowWidth) / 2;
  const int iconTop = (height() - kIconPx) / 2;
  painter.drawPixmap(x, iconTop, Icons::pixmap(KelIcon::poweredBy, kIconPx, AppTheme::primary));
  painter.setFont(font);
  painter.setPen(AppTheme::primary);
  painter.drawText(QRect(x + kIconPx + gap, 0, textWidth + 1, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
}
