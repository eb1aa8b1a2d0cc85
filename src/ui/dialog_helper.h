#pragma once

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "ui/dialog_layer.h"

// The one way screens open a dialog and await it; the dialog layer beside the screens holds it.
//
//   const QVariant answer = co_await DialogHelper::show(this, new PassCodeDialog);
//   // inside the dialog: DialogHelper::close(this, true);
//
// The plain form opens a modal dialog above every screen with a short drop-in: 200 ms, opacity
// t, moved by (c(t) - 1) x 200 px with c the ease-in-out-back curve; closing plays it
// backwards. The content covers the whole window and places its own parts; taps outside its
// parts do not close it. Without a colour the barrier is clear: the screens stay visible but
// take no taps. The dialog opens at once; awaiting the task (optional) gives the result it is
// closed with. The form with options chooses the barrier, animation and placement.
class DialogHelper {
 public:
  static QCoro::Task<QVariant> show(QWidget* context, QWidget* child,
                                    std::optional<QColor> color = std::nullopt);
  static QCoro::Task<QVariant> show(QWidget* context, QWidget* child, DialogOptions options);
  // Closes the dialog that holds the widget; its opener gets the result.
  static bool close(QWidget* insideDialog, QVariant result = {}) {
    return DialogLayer::closeDialogOf(insideDialog, std::move(result));
  }
};
