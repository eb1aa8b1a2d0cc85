#pragma once

#include <QColor>
#include <QString>

#include "widgets/tap_area.h"

// A button with a rounded outline and a bold centred label on a white face. Sizes in design
// units.
class OutlineButton : public TapArea {
  Q_OBJECT
 public:
  OutlineButton(QColor outline, QColor labelColor, QWidget* parent = nullptr);

  void setLabel(const QString& text);
  QString label() const { return label_; }
  void setFill(QColor fill);
  // Label size, outline width and corner radius in design units.
  void setMetrics(double labelUnits, double outlineUnits, double radiusUnits);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor outline_, labelColor_, fill_ = Qt::white;
  QString label_;
  double labelUnits_ = 30, outlineUnits_ = 2, radiusUnits_ = 8;
};
