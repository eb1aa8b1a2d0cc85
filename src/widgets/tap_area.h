#pragma once

#include <QWidget>

// A plain area that reports a tap: a press and a release inside it. It draws nothing; put the
// controls that make up the target inside it (they should let the mouse through).
class TapArea : public QWidget {
  Q_OBJECT
 public:
  explicit TapArea(QWidget* parent = nullptr);

 Q_SIGNALS:
  void tapped();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};
