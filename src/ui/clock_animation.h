#pragma once

#include <QObject>

#include "foundation/clock.h"

// A value running linearly between 0 and 1 over a duration, timed by a Clock. The value is
// worked out from the clock's elapsed time, so frame timing and steps of the wall clock never
// change it; the frame ticks only tell the views to redraw.
class ClockAnimation : public QObject {
  Q_OBJECT
 public:
  static constexpr int kFrameMs = 10;

  ClockAnimation(Clock& clock, int durationMs, QObject* parent = nullptr);

  void setDuration(int ms) { durationMs_ = ms; }
  // Waiting time before a forward or backward run starts moving.
  void setDelay(int ms) { delayMs_ = ms; }

  // Runs from the current value to 1 (forward) or to 0 (backward), at the speed of one full
  // run per duration.
  void forward() { runTo(1.0); }
  void backward() { runTo(0.0); }
  // Jumps to a value and stops.
  void jumpTo(double value);
  // Ends the running animation at its target at once (emits finished).
  void complete();

  double value() const;
  bool isRunning() const { return running_; }

 Q_SIGNALS:
  // Every frame while running and once at the end, with the current value.
  void tick(double value);
  void finished();

 private:
  void runTo(double target);
  void onFrame();
  qint64 elapsedMs() const { return clock_.elapsedMs(); }

  Clock& clock_;
  int durationMs_;
  int delayMs_ = 0;
  bool running_ = false;
  double from_ = 0.0;
  double to_ = 0.0;
  double current_ = 0.0;  // when not running
  qint64 startMs_ = 0;    // movement start, after the delay
  qint64 spanMs_ = 0;
  ClockTimer frames_;
};
