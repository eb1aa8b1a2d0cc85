#pragma once

#include <QLineEdit>
#include <functional>

// The scanner's entry: a single-line field that takes the keyboard focus when it is first shown,
// never asks for an on-screen keyboard or an input method, and hands its whole text to the
// submit callback on Enter. Typing calls nothing. A concealed field takes no room and paints
// nothing but stays on screen for the focus, so a scanner's keystrokes still arrive.
//
// The caller's submit handler gives the focus back (focusField()) and clears the text before it
// handles the code, so every scan starts in an empty, focused field.
class NoKeyboardEditableText : public QLineEdit {
  Q_OBJECT
 public:
  explicit NoKeyboardEditableText(std::function<void(const QString&)> onSubmitted = {},
                                  QWidget* parent = nullptr);

  void setConcealed(bool concealed);
  // Takes the keyboard focus back for the next entry.
  void focusField();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  std::function<void(const QString&)> onSubmitted_;
  bool concealed_ = false;
  bool focusedOnce_ = false;
};
