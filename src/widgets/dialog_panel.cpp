#include "widgets/dialog_panel.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include "services/translation_service.h"
#include "ui/design_scale.h"

DialogPanel::DialogPanel(TranslationService& translations, QSizeF sizeUnits, double radiusUnits,
                         QWidget* parent)
    : QWidget(parent), sizeUnits_(sizeUnits), radiusUnits_(radiusUnits) {
  connect(&translations, &TranslationService::localeChanged, this, [this] { retranslate(); });
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, [this] {
    relayout();
    updateGeometry();
  });
}

void DialogPanel::refresh() {
  retranslate();
  relayout();
}

QSize DialogPanel::sizeHint() const {
  const int width = DesignScale::px(sizeUnits_.width());
  if (sizeUnits_.height() > 0) return QSize(width, DesignScale::px(sizeUnits_.height()));
  const int height = layout() && layout()->hasHeightForWidth() ? layout()->heightForWidth(width)
                     : layout()                                ? layout()->sizeHint().height()
                                                               : 0;
  return QSize(width, height);
}

void DialogPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal radius = DesignScale::pxF(radiusUnits_);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(path, Qt::white);
}
