#pragma once

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QVariant>
#include <QWidget>
#include <optional>

// Opens a modal dialog above every screen with a short drop-in: 200 ms, opacity t, moved by
// (c(t) - 1) x 200 px with c the ease-in-out-back curve; closing plays it backwards. The
// content covers the whole window and places its own parts; taps outside its parts do not
// close it. Without a colour the barrier is clear: the screens stay visible but take no taps.
// The dialog opens at once; awaiting the task (optional) gives the result it is closed with
// (DialogLayer::closeDialogOf from inside the content).
class DialogHelper {
 public:
  static QCoro::Task<QVariant> show(QWidget* context, QWidget* child,
                                    std::optional<QColor> color = std::nullopt);
};
