#pragma once

#include <QColor>
#include <QWidget>

// A plain face with rounded corners (radius in design units) and an optional 1-pixel outline,
// under the widgets laid on it.
class RoundedPanel : public QWidget {
  Q_OBJECT
 public:
  RoundedPanel(QColor fill, double radiusUnits, QWidget* parent = nullptr,
               QColor outline = Qt::transparent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  double radiusUnits_;
  QColor outline_;
};
