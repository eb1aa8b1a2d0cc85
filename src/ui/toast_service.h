#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class Clock;

enum class ToastPosition { Top, Center, Bottom };

enum class OverlayMask {
  None,   // the screen stays visible and takes taps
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
// as plain text, without control characters and cut to kMaxTextLength before they are laid
// out. Without a host window the state is still kept (and expires), so services can be
// tested. Toasts expire, and the busy overlay's spinner turns, on the service's clock.
class ToastService {
 public:
  // The longest text an overlay shows: a few lines of the widest box.
  static constexpr qsizetype kMaxTextLength = 300;

  explicit ToastService(Clock& clock);
  ~ToastService();
  ToastService(const ToastService&) = delete;
  ToastService& operator=(const ToastService&) = delete;

  // The overlays are drawn in host from now on; what shows is closed.
  void setHost(QWidget* host);
  // No overlay is drawn from now on; what shows is closed.
  void clearHost();
  QWidget* host() const { return host_; }

  void show(const QString& text, ToastOptions options = {});
  void showBusy(const QString& text = QString(), OverlayMask mask = OverlayMask::None);
  // Closes the busy overlay only; a toast that took its place stays.
  void hideBusy();
  // Closes whatever shows.
  void dismiss();

  bool isToastShowing() const { return kind_ == Kind::Toast; }
  QString toastText() const { return isToastShowing() ? text_ : QString(); }
  ToastOptions toastOptions() const { return options_; }
  bool isBusyShowing() const { return kind_ == Kind::Busy; }
  QString busyText() const { return isBusyShowing() ? text_ : QString(); }
  // The widget of the overlay that shows, when there is a host.
  QWidget* overlayWidget() const { return widget_; }

 private:
  enum class Kind { None, Toast, Busy };

  void clear();
  void present(Kind kind, const QString& text, ToastOptions options);

  Clock& clock_;
  Kind kind_ = Kind::None;
  QString text_;
  ToastOptions options_;
  QPointer<QWidget> host_;
  QPointer<QWidget> widget_;
  QObject* expiry_ = nullptr;  // context of the pending expiry; deleting it cancels the expiry
};
