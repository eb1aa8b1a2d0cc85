#pragma once

#include <QWidget>

// The grey rule between the rows of the settings pages: 1 logical pixel high and 1352 design
// units wide, but never wider than its parent allows.
class Line : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kWidthUnits = 1352;

  explicit Line(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return QSize(0, 1); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};
