#pragma once

// A finger's quick taps as the window system reports them: each a press and, kTapHoldMs later,
// a release at the same point, through Qt's own handling of the window's mouse events. Qt reads
// the events' timestamps: a press within the double-click interval of the press before comes to
// the widgets as a double click (press, release, double click, release).

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>

inline constexpr int kTapHoldMs = 50;

// `count` taps at a point of the window (its own coordinates), one every `everyMs` from press to
// press; `pass` lets the time between two events pass (on the test clock).
inline void quickTaps(QWindow* window, QPoint at, int count, int everyMs,
                      const std::function<void(int)>& pass = {}) {
  const QPointF local(at);
  const QPointF global = window->mapToGlobal(local);
  // No double click with the mouse events sent before, nor with those sent after.
  const int apart = std::max(QTest::mouseDoubleClickInterval,
                             QGuiApplication::styleHints()->mouseDoubleClickInterval()) +
                    1;
  int time = QTest::lastMouseTimestamp + apart;
  const auto send = [&](QEvent::Type type, Qt::MouseButtons state) {
    qt_handleMouseEvent(window, local, global, state, Qt::LeftButton, type, {}, time);
    QCoreApplication::processEvents();
  };
  const auto wait = [&](int ms) {
    time += ms;
    if (pass) pass(ms);
  };
  for (int i = 0; i < count; ++i) {
    if (i > 0) wait(everyMs - kTapHoldMs);
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    wait(kTapHoldMs);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
  }
  QTest::lastMouseTimestamp = time + apart;
}
