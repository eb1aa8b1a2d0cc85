#pragma once

#include <QColor>
#include <QWidget>

class Clock;
class ClockAnimation;

// A circular progress ring whose filled part follows a 2 s animation on the kiosk's clock, running
// forward and back without end while the ring is visible: it fills in 2 s and empties in 2 s.
class ProgressRing : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRunMs = 2000;

  explicit ProgressRing(Clock& clock, QWidget* parent = nullptr,
                        QColor color = QColor(108, 190, 191));

  // The filled part, 0 to 1.
  double value() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  ClockAnimation* animation_;
  QColor color_;
  bool forward_ = true;
};
