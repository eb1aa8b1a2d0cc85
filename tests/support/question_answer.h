#pragma once

// Answers the yes-or-no question open in the shell's window.

#include <QTest>

#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "ui/screen_host.h"
#include "widgets/confirm_dialog.h"

// Taps the question's button of that object name ("noButton", "yesButton"), or beside its box
// when the name is empty, once its opening has played; true when the question was open and has
// closed.
inline bool answerQuestion(ShellFixture& fx, const QString& button) {
  DialogLayer* dialogs = fx.shell()->findChild<DialogLayer*>();
  if (!dialogs || !dialogs->hasKeyedDialog()) return false;
  auto* dialog = qobject_cast<ConfirmDialog*>(dialogs->keyedDialogContent());
  if (!dialog) return false;
  fx.clock().advance(400);
  if (!spinUntil([&] { return dialog->box()->isVisible(); })) return false;
  if (button.isEmpty())
    fx.tap(dialog, QPoint(3, 3));
  else if (QWidget* target = dialog->findChild<QWidget*>(button))
    fx.tap(target);
  else
    return false;
  return spinUntil([&] { return !dialogs->hasKeyedDialog(); });
}
