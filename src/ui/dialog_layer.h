#pragma once

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <vector>

#include "services/pending_result.h"
#include "ui/design_scale.h"

class Clock;

enum class DialogAnimation {
  Fade,    // 150 ms fade
  DropIn,  // 200 ms: opacity t, dropped from 200 px above along ease-in-out-back
  None,
};

enum class DialogPlacement {
  Center,  // the content at its size hint, centred
  Fill,    // the content laid over the whole layer; it places its own parts
};

struct DialogOptions {
  // Covers the screens behind; a transparent colour leaves them visible. Taps on the barrier
  // never close the dialog and never reach the screens behind.
  QColor barrierColor = QColor(0, 0, 0, 138);
  // The dialog carries dialogNavigatorKey: the inactivity watchdog may find and close it.
  bool carriesNavigatorKey = false;
  DialogAnimation animation = DialogAnimation::Fade;
  DialogPlacement placement = DialogPlacement::Center;
  // Where the dialog lies and the scale it is drawn at: the screens' column (the customers'
  // dialogs) or the whole window (the staff dialogs, whose content is made at the window's scale:
  // DialogHelper's forms that make it).
  DesignScale::Area area = DesignScale::Area::Screens;
};

class DialogFrame;

// Modal dialogs drawn above the screens inside the main window. The layer covers the window;
// each dialog lies on its own barrier over its area (the screens' column or the whole window);
// the newest is on top and takes the input. Closing the screens' stack does not close a dialog.
class DialogLayer : public QWidget {
  Q_OBJECT
 public:
  // The dialogs open and close on clock.
  explicit DialogLayer(Clock& clock, QWidget* parent = nullptr);
  ~DialogLayer() override;

  using QWidget::show;
  // Opens a dialog around content (the layer takes ownership) and completes with the result
  // given to close() when it closes; with a null QVariant when it goes away otherwise.
  QCoro::Task<QVariant> show(QWidget* content, DialogOptions options = {});

  // Closes the dialog holding the widget (its content or anything inside it).
  bool close(QWidget* insideDialog, QVariant result = {});
  bool closeTop(QVariant result = {});
  // The open dialog carrying dialogNavigatorKey (at most one is expected; the newest wins).
  bool hasKeyedDialog() const { return keyedFrame() != nullptr; }
  QWidget* keyedDialogContent() const;
  bool closeKeyedDialog(QVariant result = false);

  // Where the screens' column lies in the layer (the whole layer until set).
  void setScreensArea(QRect area);
  QRect areaRect(DesignScale::Area area) const;
  // Whether a dialog of that area is open and not closing.
  bool hasOpen(DesignScale::Area area) const;

  // Dialogs open and not closing.
  int count() const;
  QWidget* topContent() const;

  // The layer that holds a widget, or the one beside the navigator that holds it.
  static DialogLayer* of(const QWidget* widget);
  // Closes the dialog that holds the widget, wherever it is.
  static bool closeDialogOf(QWidget* insideDialog, QVariant result = {});

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class DialogFrame;
  DialogFrame* frameOf(const QWidget* widget) const;
  DialogFrame* keyedFrame() const;
  void closeFrame(DialogFrame* frame, QVariant result);
  // Called by a frame as it is destroyed.
  void frameGone(const DialogFrame* frame, PendingResult<QVariant> result);

  void placeFrames();

  Clock& clock_;
  std::vector<QPointer<DialogFrame>> frames_;
  QRect screensArea_;  // null: the whole layer
  bool destroying_ = false;
};
