#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/clock_animation.h"
#include "ui/dialog_layer.h"

// One dialog of a DialogLayer: its barrier, its content and its open and close animation.
class DialogFrame : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFadeMs = 150;
  static constexpr int kDropInMs = 200;
  static constexpr double kDropDistance = 200.0;  // logical pixels

  DialogFrame(DialogLayer* layer, QWidget* content, DialogOptions options);
  ~DialogFrame() override;

  QWidget* content() const { return content_; }
  const DialogOptions& options() const { return options_; }
  PendingResult<QVariant>& result() { return result_; }
  bool isClosing() const { return closing_; }

  // Current look of the content: opacity and vertical offset (negative: above its place).
  double contentOpacity() const;
  double contentOffset() const;

  void open();
  void startClosing();
  void layoutContent();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void apply();
  void onFinished();
  void onContentDestroyed();

  QPointer<QWidget> content_;
  QPointer<QWidget> focusBefore_;
  DialogOptions options_;
  PendingResult<QVariant> result_;
  ClockAnimation animation_;
  bool closing_ = false;
};
