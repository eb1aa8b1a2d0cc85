#include "pages/login_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWindow>

#include "components/login_field.h"
#include "foundation/clock.h"
#include "model/login_response_entity.h"
#include "platform/device_info.h"
#include "platform/touch_keyboard.h"
#include "services/asset_paths.h"
#include "services/detached_task.h"
#include "services/kiosk_settings.h"
#include "services/login_device.h"
#include "services/settings_keys.h"
#include "services/staff_login_service.h"
#include "ui/centred_column.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/fade_animation.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "ui/toast_service.h"
#include "widgets/button.h"

namespace {

// The scrolling page: the starter image covering it.
class FormBackground : public QWidget {
 public:
  explicit FormBackground(QWidget* parent = nullptr) : QWidget(parent) {
    image_.load(AssetPaths::locate(QStringLiteral("images/starter-image.jpg")));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (image_.isNull()) {
      painter.fillRect(rect(), QColor(14, 62, 74));
      return;
    }
    // Cover: scaled to fill, centred, the overflow cut.
    const QSizeF scaled = QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                        scaled.width(), scaled.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, image_, QRectF(image_.rect()));
  }

 private:
  QPixmap image_;
};

QString emptyCheck(const QString& text, const char* message) {
  return text.isEmpty() ? QString::fromLatin1(message) : QString();
}

}  // namespace

LoginPage::LoginPage(const Parts& parts, ToastService& toasts, QWidget* parent)
    : Page(parts.translations, QStringLiteral("LoginPage"), parent),
      parts_(parts),
      toasts_(toasts),
      scroll_(new QScrollArea(this)),
      form_(new FormBackground) {
  scroll_->setObjectName(QStringLiteral("loginScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(form_);
  form_->setObjectName(QStringLiteral("loginForm"));
  (new ScaledColumn(this))->addWidget(scroll_);

  title_ = plainLabel(QStringLiteral("VELMIX Quill Fern"), form_);
  subtitle_ = plainLabel(QStringLiteral("Please log in with your VELMIX account"), form_);
  for (QLabel* label : {title_, subtitle_}) {
    label->setAlignment(Qt::AlignCenter);
    setLabelColor(label, Qt::white);
  }
  userName_ = new LoginField({StandardIcon::Email, QStringLiteral("Username / Email"), false,
                              [](const QString& t) { return emptyCheck(t, kUserNameEmpty); }},
                             form_);
  userName_->setObjectName(QStringLiteral("userNameField"));
  password_ = new LoginField({StandardIcon::Key, QStringLiteral("Password"), true,
                              [](const QString& t) { return emptyCheck(t, kPasswordEmpty); }},
                             form_);
  password_->setObjectName(QStringLiteral("passwordField"));
  for (LoginField* field : {userName_, password_}) {
    connect(field, &LoginField::tapped, this, [this] { parts_.keyboard.show(); });
  }
  Button::Options options;
  options.label = QStringLiteral("Log In");
  options.onTap = [this] { runDetached(this, "staff log-in", logIn()); };
  logInButton_ = new Button(options, form_);
  logInButton_->setObjectName(QStringLiteral("logInButton"));

  logo_.load(AssetPaths::locate(QStringLiteral("images/logo-topleft.png")));
  footer_ = new QWidget(form_);
  footerLogo_ = new QLabel(footer_);
  footerText_ = plainLabel(QStringLiteral("Powered By VELMIX"), footer_);
  setLabelColor(footerText_, Qt::white);
  auto* footerRow = new ScaledRow(footer_);
  footerRow->addStretch();
  footerRow->addWidget(footerLogo_);
  footerRow->addWidget(footerText_);
  footerRow->addStretch();
  footerRow->setGap(24);  // the stretches on both sides take the same spacing: still centred
  footerRow->units()->fixSize(footerLogo_, 47, 35);

  // Each element fades in after its delay, counted in steps of 500 ms.
  const std::pair<double, QWidget*> elements[] = {{1, title_},         {1.2, subtitle_},
                                                  {1.4, userName_},    {1.6, password_},
                                                  {1.8, logInButton_}, {2.2, footer_}};
  for (std::size_t i = 0; i < std::size(elements); ++i)
    fades_[i] = new FadeAnimation(parts.clock, elements[i].first, elements[i].second, form_);

  // One centred column, top to bottom, with the gaps of the design; the footer row is full
  // width. The strut beside it keeps the form at least as tall as the screen (relayout).
  auto* column = new ScaledColumn;
  column->addGap(569);
  const double gapsAfter[] = {24, 96, 35, 60, 110, 96};
  for (std::size_t i = 0; i < std::size(fades_); ++i) {
    column->addWidget(fades_[i], 0, i + 1 < std::size(fades_) ? Qt::AlignHCenter : Qt::Alignment());
    column->addGap(gapsAfter[i]);
  }
  column->addStretch();
  auto* form = new QHBoxLayout(form_);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  form->addLayout(column, 1);
  screenStrut_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  form->addSpacerItem(screenStrut_);

  runDetached(this, "device id", initPlatformState());
}

void LoginPage::relayout() {
  using DS = DesignScale;
  title_->setFont(DS::font(57, QFont::Bold));
  subtitle_->setFont(DS::font(30, QFont::Bold));
  userName_->relayout();
  password_->relayout();
  logInButton_->setSizes(DS::pxF(896), DS::pxF(80), DS::pxF(36));
  footerText_->setFont(DS::font(28));
  footerLogo_->setPixmap(logo_.isNull() ? QPixmap()
                                        : logo_.scaled(DS::size(47, 35), Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation));
  // As tall as the screen in physical pixels, or the column if that is taller.
  const QWindow* window = this->window()->windowHandle();
  const double ratio = window ? window->devicePixelRatio() : devicePixelRatioF();
  screenStrut_->changeSize(0, int(height() * ratio), QSizePolicy::Fixed, QSizePolicy::Fixed);
  form_->layout()->invalidate();
}

QCoro::Task<> LoginPage::initPlatformState() {
  QPointer<LoginPage> self(this);
  const DeviceInfo& device = parts_.device;
  KioskSettings& settings = parts_.kioskSettings;  // the screen may close meanwhile
  switch (device.system()) {
    case DeviceInfo::System::Android:
    case DeviceInfo::System::IOS: {
      const bool android = device.system() == DeviceInfo::System::Android;
      const QString id = co_await device.deviceIdentifier();
      LoginDevice::deviceId() = id;
      LoginDevice::deviceName() = android ? QStringLiteral("Android") : QStringLiteral("IOS");
      break;
    }
    case DeviceInfo::System::Windows:
      LoginDevice::deviceId() = device.hostName();
      LoginDevice::deviceName() = QStringLiteral("Windows");
      break;
    case DeviceInfo::System::Other:
      // Other systems (the demo's): the host name too, under the system's own name.
      LoginDevice::deviceId() = device.hostName();
      LoginDevice::deviceName() = QStringLiteral("Linux");
      break;
  }
  settings.putString(SettingsKeys::deviceId, LoginDevice::idHeader().toStdString());
  if (self) self->platformReady_ = true;
}

QCoro::Task<> LoginPage::logIn() {
  if (loggingIn_ || branch_) co_return;
  // Both checks run, so both messages show.
  const bool userNamePasses = userName_->validate();
  const bool passwordPasses = password_->validate();
  if (!userNamePasses || !passwordPasses) co_return;
  userLogin_.account = userName_->text();
  userLogin_.password = password_->text();

  QPointer<LoginPage> self(this);
  loggingIn_ = true;
  const auto done = qScopeGuard([self] {
    if (self) self->loggingIn_ = false;
  });
  ToastService& toasts = toasts_;  // the screen may close meanwhile
  toasts.showBusy(QStringLiteral("loading..."));
  using Outcome = StaffLoginService::LogInResult::Outcome;
  const StaffLoginService::LogInResult result = co_await StaffLoginService::logIn(
      parts_.api, parts_.endpoints, *userLogin_.account, *userLogin_.password);
  switch (result.outcome) {
    case Outcome::Failed:
      toasts.show(QString::fromLatin1(kNetworkFailed), {ToastPosition::Top});
      co_return;
    case Outcome::Refused:
      toasts.show(result.message, {ToastPosition::Top, 2000, OverlayMask::Black});
      co_return;
    case Outcome::NoData:
      toasts.show(result.message, {ToastPosition::Top});
      co_return;
    case Outcome::Accepted:
      break;
  }
  toasts.hideBusy();
  if (!self) co_return;
  const LoginResponseData& data = *result.data;
  const auto branch = [this, &data] {
    branch_ =
        new Branch(parts_.branch, toasts_,
                   data.availableBranches.value_or(decltype(data.availableBranches)::value_type{}),
                   data.companyID.value_or(""), data.token.value_or(""));
    return centredColumn(branch_);
  };
  runDetached(self, "branch choice", DialogHelper::show(self.data(), branch));
}
