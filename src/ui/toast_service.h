#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class Clock;

enum class ToastPosition { Top, Center, Bottom };

enum class OverlayMask {
  None,   // the screen stays visible and takes taps
  Clear,  // the screen stays visible and takes no taps
  Black,  // the screen is darkened and takes no taps
};

struct ToastOptions {
  ToastPosition position = ToastPosition::Center;
  int durationMs = 2000;
  OverlayMask mask = OverlayMask::None;
};

// Short messages and the busy overlay, drawn above everything in the host window: in the
// screens' column at their scale, or over the whole window at its scale while staff are in front
// (ScreenHost::overlayArea). One overlay shows at a time: a toast takes the place of the busy
// overlay and of an earlier toast, and the busy overlay takes the place of a toast. Texts are shown
// as plain text. Without a host window the state is still kept (and expires), so services can be
// tested. A toast expires on the clock it is shown with, else on the host's clock; with neither,
// on the installed clock.
class ToastService {
 public:
  // The host's overlays are drawn in host; its spinners turn and its toasts expire on clock.
  static void setHost(QWidget* host, Clock& clock);
  static void clearHost();
  static QWidget* host();

  static void show(const QString& text, ToastOptions options = {});
  static void show(const QString& text, ToastOptions options, Clock& clock);
  static void showBusy(const QString& text = QString(), OverlayMask mask = OverlayMask::None);
  // Closes the busy overlay only; a toast that took its place stays.
  static void hideBusy();
  // Closes whatever shows.
  static void dismiss();

  static bool isToastShowing();
  static QString toastText();
  static ToastOptions toastOptions();
  static bool isBusyShowing();
  static QString busyText();
  // The widget of the overlay that shows, when there is a host.
  static QWidget* overlayWidget();
};
