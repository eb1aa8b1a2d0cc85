#include "ui/dialog_helper.h"

#include "services/log_categories.h"
#include "ui/dialog_layer.h"

QCoro::Task<QVariant> DialogHelper::show(QWidget* context, QWidget* child,
                                         std::optional<QColor> color) {
  DialogOptions options;
  options.barrierColor = color.value_or(QColor(Qt::transparent));
  options.animation = DialogAnimation::DropIn;
  options.placement = DialogPlacement::Fill;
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
