#include "ui/page.h"

#include <QEvent>

#include "services/translation_service.h"
#include "ui/design_scale.h"
#include "ui/fill_colour.h"
#include "ui/navigator.h"
#include "ui/scaled_layout.h"

Page::Page(TranslationService& translations, const QString& objectName, QWidget* parent)
    : QWidget(parent), translations_(translations), area_(DesignScale::area()) {
  setObjectName(objectName);
  setFillColour(this, Qt::white);
  connect(&translations_, &TranslationService::localeChanged, this, &Page::onLocaleChanged);
  connect(&DesignScale::notifier(area_), &DesignScaleNotifier::changed, this,
          &Page::relayoutIfChanged);
}

bool Page::isTopPage() const {
  const Navigator* navigator = this->navigator();
  return navigator && navigator->currentPage() == this;
}

Navigator* Page::navigator() const { return Navigator::of(this); }

bool Page::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Polish:
      if (!built_) {
        built_ = true;
        retranslate();
        relayoutIfChanged();
      }
      break;
    case QEvent::Resize:
      relayoutIfChanged();
      break;
    default:
      break;
  }
  return handled;
}

void Page::onLocaleChanged() {
  if (built_) retranslate();
}

void Page::relayoutIfChanged() {
  if (!built_) return;
  const DesignScale::Use use(area_);
  const double factor = DesignScale::factor();
  if (size() == laidOutSize_ && factor == laidOutFactor_) return;
  laidOutSize_ = size();
  laidOutFactor_ = factor;
  for (DesignUnits* units : findChildren<DesignUnits*>()) units->rescale();
  relayout();
}
