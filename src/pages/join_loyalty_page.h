#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "components/ad_banner.h"
#include "services/loyalty_service.h"
#include "ui/page.h"

class ApiClient;
class CartProvider;
class Clock;
class Endpoints;
class FadeAnimation;
class KioskSettings;
class NumberKeyPad;
class QLabel;
class SettingsProvider;
class TapArea;
class ToastService;
class TouchEntryField;
class TranslationService;
class VirtualKeyboard;
struct VirtualKeyboardKey;
struct VirtualNumberKey;

enum class _AuthFormMode { CreateAccount, SignIn };

// The loyalty screen ("/joinLoyalty") between the start of an order and the menu: a new member
// joins (names, phone, e-mail) or a member signs in by phone, against the cloud API, or the
// customer skips. The fields take no system keyboard: a tap brings up the on-screen keyboard
// (join) or the number pad (sign in) in place of the bottom banner. A join or sign-in makes the
// member the order's customer and opens the menu on top; back returns to the start.
//
// One request at a time: taps on join or sign in while one runs do nothing, and an answer that
// arrives once the customer has left the screen is dropped.
class JoinLoyaltyPage : public Page {
  Q_OBJECT
 public:
  static constexpr const char* kPhoneNotFound = "Phone number not found";

  // The texts, the keyboard's and fades' clock, the cloud's loyalty requests and the settings
  // they send, the order the member goes into, the store's settings and the banners.
  struct Parts {
    TranslationService& translations;
    Clock& clock;
    ApiClient& api;
    const Endpoints& endpoints;
    KioskSettings& kioskSettings;
    CartProvider& cart;
    const SettingsProvider& settings;
    AdBanner::Parts ads;
  };

  JoinLoyaltyPage(const Parts& parts, ToastService& toasts, QWidget* parent = nullptr);

  _AuthFormMode formMode() const { return formMode_; }
  void setFormMode(_AuthFormMode mode);
  bool keyboardShown() const { return keyboardShown_; }
  bool shiftEnabled() const { return _shiftEnabled; }
  bool requestRunning() const { return requestRunning_; }

  QWidget* bottomAdSlot() const { return bottomAd_; }

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _inputOnTap(TouchEntryField* field);
  void _onKeyClick(const VirtualKeyboardKey& key);
  void _onNumberClick(const VirtualNumberKey& key);
  void _alreadyMemberClick();
  QCoro::Task<> _signInClick();
  QCoro::Task<> _joinNowClick();
  // A member makes the order's customer and opens the menu; a failure shows its toast.
  void takeAnswer(const LoyaltyService::Result& result);
  void _skipClick();
  void _backClick();
  void setKeyboardShown(bool shown);
  void setFieldText(TouchEntryField* field, const QString& text);
  void refreshMode();

  const Parts parts_;
  ToastService& toasts_;
  _AuthFormMode formMode_ = _AuthFormMode::CreateAccount;
  bool _shiftEnabled = false;
  bool keyboardShown_ = false;
  bool requestRunning_ = false;

  QWidget* topAd_;
  QWidget* bottomAd_;
  QLabel* title_;
  QLabel* subtitle_;
  TouchEntryField* _firstNameController;
  TouchEntryField* _lastNameController;
  TouchEntryField* _phoneController;
  TouchEntryField* _emailController;
  TouchEntryField* _activeController;
  TapArea* memberButton_;
  TapArea* actionButton_;
  TapArea* skipButton_;
  TapArea* backButton_;
  FadeAnimation* nameRow_[2];
  FadeAnimation* emailBlock_;
  QWidget* keyboardPanel_;
  VirtualKeyboard* keyboard_;
  NumberKeyPad* numberPad_;
};
