#include "widgets/powered_by_velmix.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"

namespace {
QFont footerFont() { return DesignScale::font(PoweredByVELMIX::kFontUnits, QFont::Medium); }
int textWidth() { return QFontMetrics(footerFont()).horizontalAdvance(PoweredByVELMIX::text()); }
}  // namespace

PoweredByVELMIX::PoweredByVELMIX(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int PoweredByVELMIX::rowWidth() const {
  return DesignScale::px(kIconUnits) + DesignScale::px(kGapUnits) + textWidth();
}

QSize PoweredByVELMIX::sizeHint() const { return QSize(rowWidth(), DesignScale::px(kHeightUnits)); }

QRect PoweredByVELMIX::iconRect() const {
  const int icon = DesignScale::px(kIconUnits);
  return QRect((width() - rowWidth()) / 2, (height() - icon) / 2, icon, icon);
}

void PoweredByVELMIX::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect icon = iconRect();
  painter.drawPixmap(icon.topLeft(),
                     Icons::pixmap(KelIcon::poweredBy, icon.width(), AppTheme::primary));
  painter.setFont(footerFont());
  painter.setPen(AppTheme::primary);
  const int textLeft = icon.right() + 1 + DesignScale::px(kGapUnits);
  painter.drawText(QRect(textLeft, 0, textWidth() + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text());
}
