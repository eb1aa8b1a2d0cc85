#pragma once

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QString>
#include <QWidget>

#include "components/settings.h"

class Clock;
class ClockTimer;
class DialogHeader;
class KioskSettings;
class PasscodeButton;
class QLabel;
class SettingsProvider;
class ToastService;

// The employee passcode dialog that the attract screen's settings icon opens: a panel with its
// own digit pad over a read-only entry box that shows one dot per digit. Enter with the staff
// passcode replaces the dialog by the System Settings dialog; any other entry, an empty one
// included, shows the Permission notice over it. The entry is never shown or logged in clear.
// After repeated wrong entries a line under the pad counts down the wait before the next entry
// is checked (StaffPasscode); enter meanwhile checks nothing and the entry keeps its value.
class PasscodeDialog : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kWidth = 1024, kHeight = 768;
  static constexpr const char* kTitle = "Enter Employee Passcode";
  // The wait line; %1 is the time left as m:ss.
  static constexpr const char* kWaitText = "Too many wrong entries. Try again in %1.";
  static constexpr const char* kLockedText =
      "Entry locked after too many wrong entries. Try again in %1.";
  // The barrier behind the passcode and settings dialogs: grey 98 at 61 % opacity.
  static QColor barrierColour() {
    return QColor::fromRgbF(98 / 255.0, 98 / 255.0, 98 / 255.0, 0.61);
  }

  // The passcode's settings and clock, the store settings reloaded when the System Settings
  // dialog closes, and that dialog's parts.
  struct Parts {
    KioskSettings& kioskSettings;
    Clock& clock;
    SettingsProvider& settings;
    Settings::Parts settingsDialog;
  };

  // toasts: the System Settings dialog's.
  PasscodeDialog(const Parts& parts, ToastService& toasts, QWidget* parent = nullptr);

  // Opens a new dialog with an empty entry over the window of context.
  static QCoro::Task<> open(Parts parts, ToastService& toasts, QWidget* context);

  int entryLength() const { return int(entry_.size()); }
  // What the entry box shows: one dot per digit.
  QString shownEntry() const;
  PasscodeButton* key(const QString& name) const;
  // The wait line's text; empty while entries are checked at once.
  QString waitText() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void digit(QChar d);
  void backspace();
  void enter();
  void showEntry();
  void showWait();
  void relayout();

  const Parts parts_;
  ToastService& toasts_;
  QString entry_;
  DialogHeader* header_;
  QLabel* box_;
  QLabel* wait_;
  ClockTimer* waitTick_;
};
