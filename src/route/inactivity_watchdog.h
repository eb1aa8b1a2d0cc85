#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "foundation/clock.h"

class CartProvider;
class DialogLayer;
class Navigator;
class QWidget;
class TranslationService;

// Drops an abandoned order. Every touch-down anywhere in the application restarts a 60 s timer
// (it is not armed at launch). When it runs out on a customer screen, the open keyed dialog is
// closed and a dialog asks for 10 s whether the customer is still there; only its "yes" keeps
// the order. Otherwise the kiosk closes every dialog still open, logs the route, drops the tip
// and the order, returns to the start and switches to English. The current screen is known by
// the name of the last route opened by name; on "/", "/ccProcessing", "/login" and "/qrcodePay"
// it does nothing. A screen it acts on that comes on top while it is unarmed (its time ran out
// on one of those) arms it, so no order is left there for good.
class InactivityWatchdog : public QObject {
  Q_OBJECT
 public:
  static constexpr int kIdleMs = 60000;
  static constexpr int kDialogMs = 10000;

  // Books the approved card payment without a signature; the reset awaits it on
  // "/ccSignature" and goes on whatever it gives or throws.
  using Booking = std::function<QCoro::Task<bool>()>;

  static const QStringList& exemptRoutes();

  // Watches the touches of the whole application (an application event filter) and times on
  // clock. The reset clears cart and goes back to English in translations.
  InactivityWatchdog(Clock& clock, Navigator* navigator, DialogLayer* dialogs, CartProvider& cart,
                     TranslationService& translations, QObject* parent = nullptr);
  ~InactivityWatchdog() override;

  // Given by whoever holds the card payment; without one the reset books nothing.
  void setSignatureBooking(Booking booking) { signatureBooking_ = std::move(booking); }

  // Restarts the 60 s timer.
  void _initializeTimer();
  // Closes the keyed dialog, shows the idle dialog and starts its 10 s.
  void _showIdle();
  // The reset.
  QCoro::Task<> _handleInactivity();

  bool isArmed() const { return idleTimer_.isActive(); }
  bool isAsking() const { return idleDialog_ != nullptr; }
  bool isResetting() const { return resetting_; }
  QWidget* idleDialog() const { return idleDialog_; }

 Q_SIGNALS:
  void resetFinished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onIdleTimeout();
  void armOnCustomerScreen();
  void onDialogTimeout();
  QCoro::Task<> awaitIdleDialog(QWidget* content);

  QPointer<Navigator> navigator_;
  Clock& clock_;
  CartProvider& cart_;
  TranslationService& translations_;
  QPointer<DialogLayer> dialogs_;
  ClockTimer idleTimer_;
  ClockTimer dialogTimer_;
  QPointer<QWidget> idleDialog_;
  Booking signatureBooking_;
  bool resetting_ = false;
};
