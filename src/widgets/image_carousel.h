#pragma once

#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "foundation/clock.h"
#include "ui/clock_animation.h"
#include "ui/network_image.h"

class ImageCache;

// Network images one after another, each filling the widget. With more than one image it
// plays by itself, looping endlessly, and a row of dots marks the current slide; a single
// image stands still. A tap emits tapped(). A finger on it holds the automatic turn until it
// lifts, when the period starts again; a horizontal swipe drags the slide and its neighbour
// along with the finger and, once long enough, turns to that neighbour on release (a shorter
// one slides back).
class ImageCarousel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDefaultIntervalMs = 4000;
  static constexpr int kDefaultTransitionMs = 800;
  // How far a finger moves before the slides follow it, in logical pixels.
  static constexpr int kDragSlopPx = 16;

  // The page indicator, in logical pixels: dots of `dot` with `gap` between them, `bottom` above
  // the lower edge; with barForSingle a single slide shows a bar `dot` wide and 2 high.
  struct Indicator {
    int dot = 8;
    int gap = 8;
    int bottom = 12;
    bool barForSingle = false;
  };

  // The slides load through images; the turns and the slides run on clock.
  ImageCarousel(ImageCache& images, Clock& clock, QWidget* parent = nullptr);

  void setIndicator(Indicator indicator) {
    indicator_ = indicator;
    update();
  }
  const Indicator& indicator() const { return indicator_; }

  void setUrls(const QStringList& urls);
  int count() const { return int(slides_.size()); }
  int currentIndex() const { return current_; }
  bool isPlaying() const { return autoplay_.isActive(); }

  void setInterval(int ms);
  int interval() const { return intervalMs_; }
  void setTransitionDuration(int ms) { slide_.setDuration(ms); }
  void setFit(NetworkImage::Fit fit);

  void next();

  NetworkImage* slide(int index) const;

 Q_SIGNALS:
  void tapped();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void go(int index, int direction);
  // Slides the current slide from `from` to its place (shifts in widths, + to the right).
  void settleFrom(double from);
  void dragTo(int dx);
  void endPress(QPoint at);
  void layoutSlides();
  void restartAutoplay();

  ImageCache& images_;
  QStringList urls_;
  Indicator indicator_;
  std::vector<NetworkImage*> slides_;
  QWidget* dots_ = nullptr;
  NetworkImage::Fit fit_ = NetworkImage::Fit::Fill;
  int current_ = 0;
  int other_ = -1;     // the slide beside the current one while they move
  int otherSide_ = 1;  // 1: that slide lies to the right of the current one
  double shift_ = 0;   // the current slide's offset in widths while dragged
  double from_ = 0;    // its offset where the running slide started
  int intervalMs_ = kDefaultIntervalMs;
  ClockTimer autoplay_;
  ClockAnimation slide_;
  QPoint pressAt_;
  bool pressed_ = false;
  bool dragging_ = false;
};
