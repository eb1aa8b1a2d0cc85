#pragma once

#include "widgets/tap_area.h"

// The on/off switch of the settings pages: a rounded track with a round thumb, in the theme's
// primary colour while on. Checkable: a tap flips it and emits toggled(bool). Drawn at 1.5
// times the toolkit's usual switch (a 60 x 36 design-unit box).
class ToggleSwitch : public TapArea {
  Q_OBJECT
 public:
  static constexpr double kWidthUnits = 60, kHeightUnits = 36;

  explicit ToggleSwitch(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
