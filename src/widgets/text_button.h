#pragma once

#include <QColor>
#include <QFont>

#include "widgets/tap_area.h"

// A button of the customer screens: a rounded box, filled and optionally outlined, with its
// text (QAbstractButton::text) centred, or its icon when it has one. Sizes in design units, applied
// at the current scale whenever it paints.
class TextButton : public TapArea {
  Q_OBJECT
 public:
  struct Look {
    QColor fill = Qt::white;
    QColor outline = Qt::transparent;
    double outlineUnits = 2;
    QColor label = Qt::black;
    double radiusUnits = 8;
    double fontUnits = 30;
    int weight = QFont::Bold;
  };

  explicit TextButton(Look look, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};
