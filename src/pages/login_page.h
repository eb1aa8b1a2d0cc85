#pragma once

#include <qcoro/qcorotask.h>

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <optional>

#include "components/branch.h"
#include "ui/page.h"

class ApiClient;
class Button;
class Clock;
class DeviceInfo;
class Endpoints;
class FadeAnimation;
class KioskSettings;
class LoginField;
class QLabel;
class QScrollArea;
class QSpacerItem;
class ToastService;
class TouchKeyboard;
class TranslationService;

// What the staff typed, copied from the form when it is saved.
struct UserLogin {
  std::optional<QString> account;
  std::optional<QString> password;
};

// The staff log-in ("/login"), in English only: the restaurant's cloud account signs in and the
// branch choice opens over the screen. On start the screen also settles the kiosk's device id
// ("deviceId") and the device values that both log-in requests send.
class LoginPage : public Page {
  Q_OBJECT
 public:
  static constexpr const char* kUserNameEmpty = "UserName can not be  null!";
  static constexpr const char* kPasswordEmpty = "Password can not be  null!";
  static constexpr const char* kNetworkFailed = "Please check your network.";

  // The form's texts, keyboard and fades' clock, the device and the settings its id goes to,
  // the cloud's log-in, and the branch choice's parts.
  struct Parts {
    TranslationService& translations;
    TouchKeyboard& keyboard;
    Clock& clock;
    const DeviceInfo& device;
    KioskSettings& kioskSettings;
    ApiClient& api;
    const Endpoints& endpoints;
    Branch::Parts branch;
  };

  LoginPage(const Parts& parts, ToastService& toasts, QWidget* parent = nullptr);

  const UserLogin& userLogin() const { return userLogin_; }
  LoginField* userNameField() const { return userName_; }
  LoginField* passwordField() const { return password_; }
  // Done once the device values and "deviceId" are settled.
  bool platformStateReady() const { return platformReady_; }

  // The log-in, as a tap on "Log In" runs it. One at a time: a tap while a log-in is under way
  // or while its branch choice is open does nothing.
  QCoro::Task<> logIn();

 protected:
  void relayout() override;

 private:
  QCoro::Task<> initPlatformState();

  const Parts parts_;
  ToastService& toasts_;
  UserLogin userLogin_;
  bool platformReady_ = false;
  bool loggingIn_ = false;
  QPointer<Branch> branch_;
  QScrollArea* scroll_;
  QWidget* form_;
  QLabel* title_;
  QLabel* subtitle_;
  LoginField* userName_;
  LoginField* password_;
  Button* logInButton_;
  QWidget* footer_;
  QLabel* footerLogo_;
  QPixmap logo_;
  QLabel* footerText_;
  FadeAnimation* fades_[6];
  QSpacerItem* screenStrut_;
};
