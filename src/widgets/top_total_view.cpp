#include "widgets/top_total_view.h"

#include <QPainter>
#include <QPainterPath>

#include "model/money_text.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"

TopTotalView::TopTotalView(TranslationService& translations, double amount, QWidget* parent)
    : QWidget(parent), translations_(translations), amount_(amount) {
  setObjectName(QStringLiteral("topTotalView"));
  connect(&translations_, &TranslationService::localeChanged, this, [this] { setAmount(amount_); });
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this,
          [this] { updateGeometry(); });
  setAmount(amount);
}

void TopTotalView::setAmount(double amount) {
  amount_ = amount;
  setAccessibleName(text());
  update();
}

QString TopTotalView::text() const {
  return translations_.translate(QStringLiteral("total")) + moneyLabel(amount_);
}

QSize TopTotalView::sizeHint() const { return DesignScale::size(kWidthUnits, kHeightUnits); }

void TopTotalView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal pen = 8;  // logical pixels
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 20, 20);
  painter.strokePath(path, QPen(AppTheme::primary, pen));
  QFont font = DesignScale::font(80, QFont::Black);
  const QRect inside = rect().adjusted(int(pen) * 2, 0, -int(pen) * 2, 0);
  const QString shown = text();
  // Shrinks the text to the box rather than cutting it.
  while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(shown) > inside.width())
    font.setPixelSize(font.pixelSize() - 2);
  painter.setFont(font);
  painter.setPen(AppTheme::primary);
  painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, shown);
}
