#pragma once

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/dialog_layer.h"

// The one way screens open a dialog and await it; the dialog layer beside the screens holds it.
//
//   const QVariant answer =
//       co_await DialogHelper::show(this, [] { return centredColumn(new PassCodeDialog); });
//   // inside the dialog: DialogHelper::close(this, true);
//
// The plain form is the staff dialogs': it makes the content (make() runs at once, at the
// window's scale) and opens it as a modal dialog over the whole window, above every screen, with
// a short drop-in: 200 ms, opacity t, moved by (c(t) - 1) x 200 px with c the ease-in-out-back
// curve; closing plays it backwards. The content covers the whole window and places its own
// parts; taps outside its parts do not close it. Without a colour the barrier is clear: the
// screens stay visible but take no taps. The dialog opens at once; awaiting the task (optional)
// gives the result it is closed with.
//
// The forms with options choose the barrier, animation, placement and area; the customers'
// dialogs lie in the screens' column, around content made at the screens' scale.
class DialogHelper {
 public:
  using Make = std::function<QWidget*()>;

  static QCoro::Task<QVariant> show(QWidget* context, const Make& make,
                                    std::optional<QColor> color = std::nullopt);
  // make() runs at the scale of options.area.
  static QCoro::Task<QVariant> show(QWidget* context, const Make& make, DialogOptions options);
  // Content made already, at the scale of options.area (the screens' unless a DesignScale::Use
  // said otherwise).
  static QCoro::Task<QVariant> show(QWidget* context, QWidget* child, DialogOptions options);
  // Closes the dialog that holds the widget; its opener gets the result.
  static bool close(QWidget* insideDialog, QVariant result = {}) {
    return DialogLayer::closeDialogOf(insideDialog, std::move(result));
  }
};
