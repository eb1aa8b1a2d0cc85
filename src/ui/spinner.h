#pragma once

#include <QColor>
#include <QWidget>

#include "foundation/clock.h"

// A small spinning activity indicator; it turns on Clock time while visible.
class Spinner : public QWidget {
  Q_OBJECT
 public:
  explicit Spinner(Clock& clock, QWidget* parent = nullptr, QColor color = QColor(108, 190, 191));

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Clock& clock_;
  QColor color_;
  ClockTimer frames_;
};
