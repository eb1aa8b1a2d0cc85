#pragma once

#include <QWidget>
#include <vector>

#include "ui/clock_animation.h"

// Pages side by side, each as wide as the view, one on screen at a time. A move slides from the
// page on screen to another over 300 ms along ease-in, timed by the kiosk clock; the pages cannot
// be swiped. While a slide runs, taps on the pages are swallowed: a tile moving under the finger
// never acts.
class PageSlider : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSlideMs = 300;

  // Slides on clock.
  explicit PageSlider(Clock& clock, QWidget* parent = nullptr);

  // Appends a page (the slider becomes its parent).
  void addPage(QWidget* page);
  int count() const { return int(pages_.size()); }
  // Where the view stands, in pages: fractional during a slide.
  double position() const;
  bool isSliding() const { return slide_.isRunning(); }

  // Slides to the page (an index out of range is ignored).
  void slideTo(int index);
  // Shows the page at once.
  void setCurrentIndex(int index);
  // Ends a running slide on its target page.
  void finishSlide();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  std::vector<QWidget*> pages_;
  QWidget* shield_;  // over the pages while sliding
  ClockAnimation slide_;
  int from_ = 0;
  int to_ = 0;
};
