#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <memory>

class DialogLayer;
class InactivityWatchdog;
class KioskRoot;
class Navigator;
class ScreenHost;

// The kiosk's one window: the screens' host over all of it (the screens in their portrait column,
// black bars beside it, the staff dialogs over the whole window), with the route tables and the
// inactivity watchdog that every touch feeds.
class AppShell : public QWidget {
  Q_OBJECT
 public:
  // The program's start, in order: fonts, the composition root on the settings file (kept in
  // *root), the message tables in the system's language, the journal's lines of an earlier run,
  // then the window (kept in *shell) full screen on route "/". The process holds the settings
  // folder (KioskProcess::lockSettings) from before this until after the root is gone.
  static QCoro::Task<> launch(QString settingsFile, std::unique_ptr<KioskRoot>* root,
                              std::unique_ptr<AppShell>* shell);

  // The window on the root's services; the root outlives it.
  explicit AppShell(KioskRoot& root, QWidget* parent = nullptr);
  ~AppShell() override;

  // Opens the first route, "/".
  void start();

  Navigator* navigator() const;
  DialogLayer* dialogs() const;
  InactivityWatchdog* watchdog() const { return watchdog_; }
  // The name of the last route opened by name.
  QString currentRoute() const;

 Q_SIGNALS:
  // Staff tapped the settings icon of the attract screen (the current page); the passcode
  // dialog opens from here.
  void passCodeRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ScreenHost* host_;
  InactivityWatchdog* watchdog_;
};
