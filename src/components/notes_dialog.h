#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class LabelButton;
class QLabel;
class QPlainTextEdit;
class TouchKeyboard;
class TranslationService;

// The order review's notes dialog: a panel 816 x 414 design units with the "viewOrder.addNotes"
// header, a two-line field of at most 80 characters with its count, and "cancel" and "confirm".
// Every change (typed, pasted, committed by an input method) is kept as plain typed text, without
// control characters; a paste brings in what fits; a typed character beyond the limit is refused.
// Every change of the text is handed to onChange at once; a tap outside the panel does nothing.
// "cancel" closes it with false, "confirm" hands the text to onConfirm and closes it with true.
class NotesDialog : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 80;

  NotesDialog(TouchKeyboard& keyboard, TranslationService& translations, const QString& text,
              std::function<void(const QString&)> onChange,
              std::function<void(const QString&)> onConfirm, QWidget* parent = nullptr);

  QPlainTextEdit* field() const { return field_; }
  QString counterText() const;
  LabelButton* cancel() const { return cancel_; }
  LabelButton* confirm() const { return confirm_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onTextChanged();

  TouchKeyboard& keyboard_;
  std::function<void(const QString&)> onChange_;
  std::function<void(const QString&)> onConfirm_;
  QWidget* panel_;
  QLabel* header_;
  QPlainTextEdit* field_;
  QLabel* counter_;
  LabelButton* cancel_;
  LabelButton* confirm_;
  QString accepted_;  // the text within the limit
};
