#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "ui/icons.h"

class QLabel;
class QLineEdit;

// One field of the staff log-in: a white box with an icon at the left, the typed text centred
// in the theme's primary colour (obscured for a password), a hint while empty, and the check's
// message under the box once a check has failed. Sizes in design units.
class LoginField : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    StandardIcon icon;
    QString hint;
    bool obscured = false;
    // The check's message for a text, or an empty text when the text passes.
    std::function<QString(const QString&)> check;
  };

  LoginField(Options options, QWidget* parent = nullptr);

  QString text() const;
  QLineEdit* edit() const { return edit_; }
  // Runs the check and shows or clears its message; whether the text passed.
  bool validate();
  QString errorText() const;

  // Fonts and the icon at the design scale.
  void relayout();

 Q_SIGNALS:
  void tapped();  // a press on the typing area

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Options options_;
  QWidget* box_;
  QLabel* icon_;
  QLineEdit* edit_;
  QLabel* hint_;
  QLabel* error_;
};
