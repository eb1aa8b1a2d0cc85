#include "pages/join_loyalty_page.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "components/touch_entry_field.h"
#include "foundation/clock.h"
#include "model/contact_entry.h"
#include "model/left_menu_store.h"
#include "services/detached_task.h"
#include "services/loyalty_service.h"
#include "services/settings_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/fade_animation.h"
#include "ui/fill_colour.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "ui/toast_service.h"
#include "widgets/number_key_pad.h"
#include "widgets/tap_area.h"
#include "widgets/virtual_keyboard.h"

namespace {

constexpr double kFormWidth = 904;
constexpr double kFieldHeight = 70;
constexpr double kPadPanelHeight = 400;
const QColor kPadPanel(236, 239, 241);

// A filled face with a centred label; an optional outline, or a short bar under the label.
class LabelFace : public TapArea {
 public:
  LabelFace(const QString& name, QColor fill, QColor labelColour, QWidget* parent,
            bool underline = false)
      : TapArea(parent), fill_(fill), underline_(underline), label_(plainLabel(QString(), this)) {
    setObjectName(name);
    label_->setObjectName(name + "Label");
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setWordWrap(true);
    setLabelColor(label_, labelColour);
    (new QVBoxLayout(this))->addWidget(label_);
  }
  void setText(const QString& text) { label_->setText(text); }
  QString text() const { return label_->text(); }
  void setLabelFont(const QFont& font) { label_->setFont(font); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underline_) {
      const double w = DesignScale::pxF(60), h = std::max(2.0, DesignScale::pxF(4));
      painter.fillRect(QRectF((width() - w) / 2, height() - h - DesignScale::pxF(8), w, h),
                       Qt::black);
      return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, isDown() ? fill_.darker(108) : fill_);
  }

 private:
  QColor fill_;
  bool underline_;
  QLabel* label_;
};

LabelFace* face(TapArea* area) { return static_cast<LabelFace*>(area); }

QString required(const TranslationService& translations, const QString& text) {
  return text.isEmpty() ? translations.translate(QStringLiteral("JoinLoyalty.missingInfo"))
                        : QString();
}

QString emailCheck(const TranslationService& translations, const QString& text) {
  if (text.isEmpty()) return translations.translate(QStringLiteral("JoinLoyalty.missingInfo"));
  if (!ContactEntry::isEmail(text))
    return translations.translate(QStringLiteral("receiptEmail.emailCheck"));
  return {};
}

}  // namespace

JoinLoyaltyPage::JoinLoyaltyPage(const Parts& parts, ToastService& toasts, QWidget* parent)
    : Page(parts.translations, QStringLiteral("JoinLoyaltyPage"), parent),
      parts_(parts),
      toasts_(toasts),
      topAd_(new QWidget(this)),
      bottomAd_(new QWidget(this)),
      title_(plainLabel(QString(), this)),
      subtitle_(plainLabel(QString(), this)),
      _firstNameController(
          new TouchEntryField(QStringLiteral("firstNameField"), 440, kFieldHeight)),
      _lastNameController(new TouchEntryField(QStringLiteral("lastNameField"), 440, kFieldHeight)),
      _phoneController(new TouchEntryField(QStringLiteral("phoneField"), kFormWidth, kFieldHeight)),
      _emailController(new TouchEntryField(QStringLiteral("emailField"), kFormWidth, kFieldHeight)),
      _activeController(_firstNameController),
      memberButton_(
          new LabelFace(QStringLiteral("memberButton"), AppTheme::primary, Qt::white, this)),
      actionButton_(
          new LabelFace(QStringLiteral("actionButton"), AppTheme::accent, Qt::white, this)),
      skipButton_(new LabelFace(QStringLiteral("skipButton"), Qt::white, AppTheme::text, this)),
      backButton_(
          new LabelFace(QStringLiteral("backButton"), Qt::transparent, Qt::black, this, true)),
      keyboardPanel_(new QWidget(this)),
      numberPad_(
          new NumberKeyPad([this](const VirtualNumberKey& key) { _onNumberClick(key); }, this)) {
  topAd_->setObjectName(QStringLiteral("topAdSlot"));
  bottomAd_->setObjectName(QStringLiteral("bottomAdSlot"));
  (new ScaledColumn(topAd_))->addWidget(new TopAd(parts.ads, topAd_));
  (new ScaledColumn(bottomAd_))->addWidget(new BottomAd(parts.ads, bottomAd_));
  title_->setObjectName(QStringLiteral("titleText"));
  subtitle_->setObjectName(QStringLiteral("subtitleText"));
  for (QLabel* label : {title_, subtitle_}) label->setAlignment(Qt::AlignCenter);
  setLabelColor(title_, AppTheme::primary);
  setLabelColor(subtitle_, AppTheme::text);

  const TranslationService& translations = parts.translations;
  const auto requiredCheck = [&translations](const QString& text) {
    return required(translations, text);
  };
  _firstNameController->setCheck(requiredCheck);
  _lastNameController->setCheck(requiredCheck);
  _phoneController->setCheck(requiredCheck);
  _emailController->setCheck(
      [&translations](const QString& text) { return emailCheck(translations, text); });
  for (TouchEntryField* field :
       {_firstNameController, _lastNameController, _phoneController, _emailController})
    connect(field, &TouchEntryField::tapped, this, [this, field] { _inputOnTap(field); });

  connect(memberButton_, &TapArea::tapped, this, &JoinLoyaltyPage::_alreadyMemberClick);
  connect(actionButton_, &TapArea::tapped, this, [this] {
    if (formMode_ == _AuthFormMode::SignIn)
      runDetached(this, "loyalty sign-in", _signInClick());
    else
      runDetached(this, "loyalty sign-up", _joinNowClick());
  });
  connect(skipButton_, &TapArea::tapped, this, &JoinLoyaltyPage::_skipClick);
  connect(backButton_, &TapArea::tapped, this, &JoinLoyaltyPage::_backClick);

  // The on-screen keyboard on its light grey panel, and the number pad on its own.
  keyboardPanel_->setObjectName(QStringLiteral("keyboardPanel"));
  setFillColour(keyboardPanel_, kPadPanel);
  VirtualKeyboard::Options options;
  options.layout = VirtualKeyboardType::Alphanumeric;
  options.onKeySelected = [this](const VirtualKeyboardKey& key) { _onKeyClick(key); };
  options.keyboardHeight = 330;
  options.labelColor = AppTheme::textSelection;
  options.labelFontSize = 30;
  options.forceCaps = false;
  keyboard_ = new VirtualKeyboard(parts.clock, options, keyboardPanel_);
  auto* panelColumn = new ScaledColumn(keyboardPanel_);
  panelColumn->setMargins(0, 10, 0, 0);
  panelColumn->addWidget(keyboard_);
  panelColumn->addStretch();

  // The form, each block fading in after its delay.
  auto* form = new ScaledColumn;
  form->setGap(0);
  form->addWidget(new FadeAnimation(parts.clock, 1, title_, this));
  form->addGap(10);
  form->addWidget(new FadeAnimation(parts.clock, 1, subtitle_, this));
  form->addGap(40);
  auto* names = new ScaledRow;
  names->setGap(24);
  names->addStretch();
  names->addWidget(nameRow_[0] = new FadeAnimation(parts.clock, .6, _firstNameController, this));
  names->addWidget(nameRow_[1] = new FadeAnimation(parts.clock, .4, _lastNameController, this));
  names->addStretch();
  form->addLayout(names);
  form->addGap(20);
  form->addWidget(new FadeAnimation(parts.clock, .5, _phoneController, this), 0, Qt::AlignHCenter);
  form->addGap(20);
  form->addWidget(emailBlock_ = new FadeAnimation(parts.clock, .6, _emailController, this), 0,
                  Qt::AlignHCenter);
  form->addGap(20);
  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("buttonBlock"));
  auto* buttonColumn = new ScaledColumn(buttons);
  auto* buttonRow = new ScaledRow;
  buttonRow->setGap(20);
  buttonRow->addFixed(memberButton_, 442, 180);
  buttonRow->addFixed(actionButton_, 442, 180);
  buttonColumn->addLayout(buttonRow);
  buttonColumn->addGap(20);
  buttonColumn->addFixed(skipButton_, kFormWidth, 100);
  auto* buttonFade = new FadeAnimation(parts.clock, 1, buttons, this);
  form->addFixed(buttonFade, kFormWidth, 300, Qt::AlignHCenter);
  form->addGap(20);
  form->addFixed(backButton_, 284, 80, Qt::AlignHCenter);
  form->addStretch();

  auto* grid = new ScaledGrid(this);
  auto* banner = new ScaledColumn;
  banner->addWidget(topAd_);
  banner->addStretch();
  grid->addLayout(banner, 0, 0);
  auto* column = new ScaledColumn;
  column->addGap(450);
  column->addLayout(form, 1);
  column->addWidget(bottomAd_);
  column->addFixed(keyboardPanel_, 0, kPadPanelHeight);
  column->addWidget(numberPad_);
  grid->addLayout(column, 0, 0);
  topAd_->lower();

  refreshMode();
  setKeyboardShown(false);
}

void JoinLoyaltyPage::setFormMode(_AuthFormMode mode) {
  formMode_ = mode;
  refreshMode();
}

void JoinLoyaltyPage::refreshMode() {
  const bool join = formMode_ == _AuthFormMode::CreateAccount;
  for (FadeAnimation* block : {nameRow_[0], nameRow_[1], emailBlock_}) block->setVisible(join);
  setKeyboardShown(keyboardShown_);  // the pad of the new mode
  retranslate();
}

void JoinLoyaltyPage::setKeyboardShown(bool shown) {
  keyboardShown_ = shown;
  const bool join = formMode_ == _AuthFormMode::CreateAccount;
  bottomAd_->setVisible(!shown);
  keyboardPanel_->setVisible(shown && join);
  numberPad_->setVisible(shown && !join);
}

void JoinLoyaltyPage::_inputOnTap(TouchEntryField* field) {
  if (!isTopPage()) return;
  _activeController->setActive(false);
  _activeController = field;
  field->setActive(true);
  setKeyboardShown(true);
}

void JoinLoyaltyPage::setFieldText(TouchEntryField* field, const QString& text) {
  field->setText(field == _phoneController
                     ? ContactEntry::phoneMask(text, ContactEntry::TrailingHyphen::Drop)
                     : text);
}

void JoinLoyaltyPage::_onKeyClick(const VirtualKeyboardKey& key) {
  TouchEntryField* field = _activeController;
  const QString text = field->text();
  if (key.keyType == VirtualKeyboardKeyType::String) {
    setFieldText(field, text + (_shiftEnabled ? key.capsText : key.text).value_or(QString()));
  } else if (key.isAction(VirtualKeyboardKeyAction::Backspace)) {
    if (!text.isEmpty()) setFieldText(field, text.chopped(1));
  } else if (key.isAction(VirtualKeyboardKeyAction::Shift)) {
    _shiftEnabled = !_shiftEnabled;
  }
  // Return and Space type nothing.
}

void JoinLoyaltyPage::_onNumberClick(const VirtualNumberKey& key) {
  const QString text = _phoneController->text();
  if (key.isBackspace()) {
    if (!text.isEmpty()) setFieldText(_phoneController, text.chopped(1));
  } else {
    setFieldText(_phoneController, text + key.text.value_or(QString()));
  }
}

void JoinLoyaltyPage::_alreadyMemberClick() {
  if (!isTopPage()) return;
  setFormMode(formMode_ == _AuthFormMode::CreateAccount ? _AuthFormMode::SignIn
                                                        : _AuthFormMode::CreateAccount);
}

QCoro::Task<> JoinLoyaltyPage::_signInClick() {
  if (!isTopPage() || requestRunning_) co_return;  // one sign-in at a time
  setKeyboardShown(false);
  if (!_phoneController->validate()) co_return;
  requestRunning_ = true;
  QPointer<JoinLoyaltyPage> self(this);
  QString digits = ContactEntry::phoneDigits(_phoneController->text());
  const LoyaltyService::Result result = co_await LoyaltyService::signIn(
      parts_.api, parts_.endpoints, parts_.kioskSettings, std::move(digits));
  if (!self) co_return;
  requestRunning_ = false;
  if (!isTopPage()) co_return;  // the customer has moved on: the answer is dropped
  takeAnswer(result);
}

QCoro::Task<> JoinLoyaltyPage::_joinNowClick() {
  if (!isTopPage() || requestRunning_) co_return;  // one sign-up at a time
  // Every check runs, so every message shows.
  bool passes = true;
  for (TouchEntryField* field :
       {_firstNameController, _lastNameController, _phoneController, _emailController})
    passes = field->validate() && passes;
  if (!passes) co_return;
  requestRunning_ = true;
  QPointer<JoinLoyaltyPage> self(this);
  // Named before the co_await: the compiler mishandles braced temporaries inside one.
  LoyaltyService::Registration registration{_firstNameController->text(),
                                            _lastNameController->text(), _emailController->text(),
                                            ContactEntry::phoneDigits(_phoneController->text())};
  const LoyaltyService::Result result = co_await LoyaltyService::join(
      parts_.api, parts_.endpoints, parts_.kioskSettings, std::move(registration));
  if (!self) co_return;
  requestRunning_ = false;
  if (!isTopPage()) co_return;
  takeAnswer(result);
}

void JoinLoyaltyPage::takeAnswer(const LoyaltyService::Result& result) {
  using Outcome = LoyaltyService::Result::Outcome;
  switch (result.outcome) {
    case Outcome::Accepted:
      LoyaltyService::applyToOrder(parts_.cart, parts_.kioskSettings, result.member);
      navigator()->push(RouteNames::menu);
      break;
    case Outcome::NotFound:
      toasts_.show(QString::fromLatin1(kPhoneNotFound), {ToastPosition::Top});
      break;
    case Outcome::Refused:
      if (!result.message.isEmpty()) toasts_.show(result.message, {ToastPosition::Top});
      break;
    case Outcome::Failed:
      toasts_.show(translations().translate(QStringLiteral("JoinLoyalty.checkNetwork")),
                   {ToastPosition::Top});
      break;
  }
}

void JoinLoyaltyPage::_skipClick() {
  if (!isTopPage()) return;
  setKeyboardShown(false);
  navigator()->push(RouteNames::menu);
}

void JoinLoyaltyPage::_backClick() {
  if (!isTopPage()) return;
  const auto& setting = parts_.settings.kioskSetting();
  const bool stayToGo = setting && setting->showStayToGo.value_or(false);
  navigator()->pushNamedAndRemoveAll(stayToGo ? RouteNames::home : RouteNames::start);
}

void JoinLoyaltyPage::retranslate() {
  const bool join = formMode_ == _AuthFormMode::CreateAccount;
  title_->setText(translations().translate(join ? QStringLiteral("JoinLoyalty.title")
                                                : QStringLiteral("JoinLoyalty.welcomeBack")));
  subtitle_->setText(translations().translate(join ? QStringLiteral("JoinLoyalty.join")
                                                   : QStringLiteral("JoinLoyalty.enterPhone")));
  _firstNameController->setHint(
      translations().translate(QStringLiteral("JoinLoyalty.firstNamehintText")));
  _lastNameController->setHint(
      translations().translate(QStringLiteral("JoinLoyalty.lastNamehintText")));
  _phoneController->setHint(
      translations().translate(QStringLiteral("JoinLoyalty.phoneNumberhintText")));
  _emailController->setHint(translations().translate(QStringLiteral("JoinLoyalty.emailhintText")));
  face(memberButton_)
      ->setText(translations().translate(join ? QStringLiteral("JoinLoyalty.haveMember")
                                              : QStringLiteral("JoinLoyalty.notAMember")));
  face(actionButton_)
      ->setText(translations().translate(join ? QStringLiteral("JoinLoyalty.joinNow")
                                              : QStringLiteral("JoinLoyalty.confirm")));
  face(skipButton_)->setText(translations().translate(QStringLiteral("JoinLoyalty.skip")));
  face(backButton_)->setText(translations().translate(QStringLiteral("back")));
}

void JoinLoyaltyPage::relayout() {
  title_->setFont(DesignScale::font(60, QFont::Bold));
  subtitle_->setFont(DesignScale::font(34, QFont::Bold));
  for (TouchEntryField* field :
       {_firstNameController, _lastNameController, _phoneController, _emailController})
    field->relayout();
  for (TapArea* button : {memberButton_, actionButton_, skipButton_})
    face(button)->setLabelFont(DesignScale::font(36, QFont::Bold));
  face(backButton_)->setLabelFont(DesignScale::font(30, QFont::Bold));
}
