#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

#include "widgets/tap_area.h"

// The plain coloured text button of the administration screens: a filled box with rounded
// corners and a white label in the middle. No pressed look. Sizes in logical pixels. A tap emits
// clicked() and tapped() and runs the options' onTap.
class Button : public TapArea {
  Q_OBJECT
 public:
  struct Options {
    double height = 0;
    double width = 0;
    QString label;
    double labelSize = 14;
    double cornerRadius = 0;
    std::function<void()> onTap;  // a tap does nothing when absent
    std::optional<QColor> color;  // the theme's primary colour when absent
  };

  explicit Button(Options options, QWidget* parent = nullptr);

  QColor fillColor() const;
  // New box and label sizes, as when the screen's scale changes.
  void setSizes(double width, double height, double labelSize);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Options options_;
};
