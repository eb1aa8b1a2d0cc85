#include "ui/dialog_helper.h"

#include "services/log_categories.h"
#include "ui/design_scale.h"
#include "ui/dialog_layer.h"

QCoro::Task<QVariant> DialogHelper::show(QWidget* context, const Make& make,
                                         std::optional<QColor> color) {
  DialogOptions options;
  options.barrierColor = color.value_or(QColor(Qt::transparent));
  options.animation = DialogAnimation::DropIn;
  options.placement = DialogPlacement::Fill;
  options.area = DesignScale::Area::Window;
  return show(context, make, options);
}

QCoro::Task<QVariant> DialogHelper::show(QWidget* context, const Make& make,
                                         DialogOptions options) {
  QWidget* child = nullptr;
  {
    const DesignScale::Use scale(options.area);
    child = make ? make() : nullptr;
  }
  return show(context, child, options);
}

QCoro::Task<QVariant> DialogHelper::show(QWidget* context, QWidget* child, DialogOptions options) {
  DialogLayer* layer = DialogLayer::of(context);
  if (!layer) {
    qCWarning(kioskLog, "DialogHelper::show: no dialog layer for this widget");
    if (child) child->deleteLater();
    return [](QVariant none) -> QCoro::Task<QVariant> { co_return none; }(QVariant());
  }
  return layer->show(child, options);
}
