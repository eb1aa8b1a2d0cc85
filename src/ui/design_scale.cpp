#include "ui/design_scale.h"

#include <QApplication>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kAreaProperty = "designScaleArea";
}  // namespace

void DesignScale::prepareApplication() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  if (!qEnvironmentVariableIsSet("QT_FONT_DPI")) qputenv("QT_FONT_DPI", "96");
}

void DesignScale::setWindowSize(QSizeF logical) {
  if (logical.width() <= 0 || logical.height() <= 0) return;
  factors_[index(Area::Screens)] =
      std::min(logical.width() / kDesignWidth, logical.height() / kDesignHeight);
  factors_[index(Area::Window)] = std::min(logical.width(), logical.height()) / kDesignWidth;
  if (holds_ == 0) announce();
}

DesignScaleNotifier& DesignScale::notifier(Area area) {
  static DesignScaleNotifier notifiers[2];
  return notifiers[index(area)];
}

void DesignScale::setArea(QWidget* widget, Area area) {
  if (widget) widget->setProperty(kAreaProperty, index(area));
}

DesignScale::Area DesignScale::areaOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant marked = w->property(kAreaProperty);
    if (marked.isValid())
      return marked.toInt() == index(Area::Window) ? Area::Window : Area::Screens;
  }
  return area_;
}

DesignScale::Hold::~Hold() {
  if (--holds_ == 0) announce();
}

void DesignScale::announce() {
  for (const Area area : {Area::Screens, Area::Window}) {
    const int i = index(area);
    if (factors_[i] == announced_[i]) continue;
    announced_[i] = factors_[i];
    // The receivers lay themselves out at the scale they belong to.
    const Use use(area);
    Q_EMIT notifier(area).changed(factors_[i]);
  }
}

int DesignScale::px(double units) {
  const double pixels = units * factor();
  const int rounded = int(std::lround(pixels));
  if (units > 0 && rounded < 1) return 1;
  return rounded;
}

QFont DesignScale::font(double units, int weight) {
  QFont font = QApplication::font();
  font.setPixelSize(std::max(1, fontPx(units)));
  font.setWeight(QFont::Weight(weight));
  return font;
}
