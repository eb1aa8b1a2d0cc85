#include "widgets/no_keyboard_editable_text.h"

#include <QPalette>

NoKeyboardEditableText::NoKeyboardEditableText(std::function<void(const QString&)> onSubmitted,
                                               QWidget* parent)
    : QLineEdit(parent), onSubmitted_(std::move(onSubmitted)) {
  setObjectName(QStringLiteral("NoKeyboardEditableText"));
  setFocusPolicy(Qt::StrongFocus);
  // No input method: the platform shows no on-screen keyboard for it, and key events still
  // come in as plain keys.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Text, Qt::black);  // the cursor takes the text colour
  setPalette(palette);
  connect(this, &QLineEdit::returnPressed, this, [this] {
    if (onSubmitted_) {
      const auto callback = onSubmitted_;  // the handler may close the screen
      callback(text());
    }
  });
}

void NoKeyboardEditableText::setConcealed(bool concealed) {
  concealed_ = concealed;
  if (concealed) {
    setFixedSize(0, 0);
  } else {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  update();
}

void NoKeyboardEditableText::focusField() { setFocus(Qt::OtherFocusReason); }

void NoKeyboardEditableText::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  if (!focusedOnce_) {
    focusedOnce_ = true;
    focusField();
  }
}

void NoKeyboardEditableText::paintEvent(QPaintEvent* event) {
  if (!concealed_) QLineEdit::paintEvent(event);
}

void NoKeyboardEditableText::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // QLineEdit turns the input method back on with the focus; keep it off.
  setAttribute(Qt::WA_InputMethodEnabled, false);
}
