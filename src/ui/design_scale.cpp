#include "ui/design_scale.h"

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

void DesignScale::prepareApplication() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  if (!qEnvironmentVariableIsSet("QT_FONT_DPI")) qputenv("QT_FONT_DPI", "96");
}

void DesignScale::setWindowSize(QSizeF logical) {
  if (logical.width() <= 0 || logical.height() <= 0) return;
  factor_ = std::min(logical.width() / kDesignWidth, logical.height() / kDesignHeight);
  if (holds_ == 0) announce();
}

DesignScaleNotifier& DesignScale::notifier() {
  static DesignScaleNotifier notifier;
  return notifier;
}

DesignScale::Hold::~Hold() {
  if (--holds_ == 0) announce();
}

void DesignScale::announce() {
  if (factor_ == announced_) return;
  announced_ = factor_;
  Q_EMIT notifier().changed(factor_);
}

int DesignScale::px(double units) {
  const double pixels = units * factor_;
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
