#include "pages/text_or_email_page.h"

#include <QLabel>

#include "foundation/clock.h"
#include "model/contact_entry.h"
#include "model/order_entity.h"
#include "services/cart_provider.h"
#include "services/checkout_service.h"
#include "services/detached_task.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/asset_pixmap.h"
#include "ui/design_scale.h"
#include "ui/drop_shadow.h"
#include "ui/fill_colour.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/text_button.h"
#include "widgets/virtual_keyboard.h"

namespace {

QString refusalKey(bool phone, ContactEntry::Refusal refusal) {
  switch (refusal) {
    case ContactEntry::Refusal::Empty:
      return phone ? QStringLiteral("textEmail.enterYourNumber")
                   : QStringLiteral("textEmail.enterYourEmail");
    case ContactEntry::Refusal::Invalid:
      return phone ? QStringLiteral("textEmail.validateYourNumber")
                   : QStringLiteral("textEmail.validateYourEmail");
    case ContactEntry::Refusal::None:
      break;
  }
  return {};
}

}  // namespace

TextOrEmailPage::TextOrEmailPage(const Parts& parts, PaymentHandle payment, QString receiptType,
                                 QWidget* parent)
    : Page(parts.translations, QStringLiteral("TextOrEmailPage"), parent),
      checkout_(parts.checkout),
      clock_(parts.clock),
      payment_(std::move(payment)),
      receiptType_(std::move(receiptType)),
      topAd_(new QWidget(this)),
      thankYou_(plainLabel(QString(), this)),
      title_(plainLabel(QString(), this)),
      picture_(new QLabel(this)),
      entry_(new QWidget(this)),
      text_(plainLabel(QString(), entry_)),
      hint_(plainLabel(QString(), entry_)),
      note_(plainLabel(QString(), entry_)),
      error_(plainLabel(QString(), entry_)),
      back_(new TextButton({.outline = AppTheme::text, .label = AppTheme::text}, this)),
      confirm_(new TextButton({.fill = AppTheme::primaryDark, .label = Qt::white}, this)) {
  // Read once: the customer's entry is not written back into the order.
  if (const auto& order = payment_ ? payment_->order : parts.cart.order()) {
    _phoneController =
        ContactEntry::phoneMask(QString::fromStdString(order->customerPhone.value_or("")));
    _emailController = QString::fromStdString(order->customerEmail.value_or(""));
  }
  phoneStored_ = !_phoneController.isEmpty();
  emailStored_ = !_emailController.isEmpty();

  topAd_->setObjectName(QStringLiteral("topAdSlot"));
  (new ScaledColumn(topAd_))->addWidget(new TopAd(parts.ads, topAd_));
  thankYou_->setObjectName(QStringLiteral("thankYouText"));
  title_->setObjectName(QStringLiteral("entryTitle"));
  picture_->setObjectName(QStringLiteral("entryPicture"));
  entry_->setObjectName(QStringLiteral("entryCard"));
  text_->setObjectName(QStringLiteral("entryText"));
  hint_->setObjectName(QStringLiteral("entryHint"));
  note_->setObjectName(QStringLiteral("storedNote"));
  error_->setObjectName(QStringLiteral("entryError"));
  back_->setObjectName(QStringLiteral("backButton"));
  confirm_->setObjectName(QStringLiteral("confirmButton"));
  for (QLabel* label : {thankYou_, title_}) label->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  picture_->setAlignment(Qt::AlignCenter);
  setLabelColor(thankYou_, AppTheme::primary);
  setLabelColor(title_, AppTheme::text);
  setLabelColor(text_, AppTheme::text);
  setLabelColor(hint_, AppTheme::grey);
  setLabelColor(note_, AppTheme::cursor);
  setLabelColor(error_, QColor(211, 47, 47));

  setFillColour(entry_, Qt::white);
  setDropShadow(entry_, QColor(0, 0, 0, 40), 12, {0, 3});
  auto* card = new ScaledColumn(entry_);
  card->setMargins(30, 20, 30, 16);
  card->addWidget(text_);
  card->addWidget(hint_);
  card->addWidget(note_);
  card->addWidget(error_);

  auto* buttons = new ScaledRow;
  buttons->addStretch();
  buttons->addFixed(back_, 284, 80);
  buttons->addGap(30);
  buttons->addFixed(confirm_, 284, 80);
  buttons->addStretch();

  auto* column = new ScaledColumn(this);
  column->addWidget(topAd_);
  column->addGap(60);
  column->addWidget(thankYou_);
  column->addGap(50);
  column->addWidget(title_);
  column->addGap(50);
  column->addFixed(picture_, 0, 214);
  column->addGap(40);
  column->addFixed(entry_, 890, 0, Qt::AlignHCenter);
  column->addStretch();
  column->addLayout(buttons);
  column->addGap(40);
  panel_ = isPhoneEntry() ? buildPhonePanel() : buildKeyboardPanel();
  panel_->setObjectName(QStringLiteral("keyPanel"));
  setFillColour(panel_, AppTheme::background);
  column->addFixed(panel_, 0, 400);

  connect(back_, &TapArea::tapped, this, &TextOrEmailPage::_backClick);
  connect(confirm_, &TapArea::tapped, this, &TextOrEmailPage::_confirmClick);
}

QWidget* TextOrEmailPage::buildPhonePanel() {
  auto* panel = new QWidget(this);
  auto* row = new ScaledRow(panel);
  row->setMargins(0, 30, 0, 30);
  row->addGap(250);
  auto* pad = new ScaledGrid;
  const char* keys[4][3] = {
      {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {nullptr, "0", nullptr}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      if (!keys[r][c]) continue;
      const QChar digit = QLatin1Char(keys[r][c][0]);
      auto* key =
          new TextButton({.fill = Qt::white, .label = AppTheme::text, .fontUnits = 40}, panel);
      key->setObjectName(QStringLiteral("pad_") + digit);
      key->setText(digit);
      pad->addFixed(key, r, c, 0, 80);
      connect(key, &TapArea::tapped, this, [this, digit] { _numberClick(digit); });
    }
  pad->setGap(4);
  row->addLayout(pad, 1);
  auto* strip = new ScaledColumn;
  backspace_ = new TextButton({.fill = Qt::white, .label = AppTheme::text}, panel);
  backspace_->setObjectName(QStringLiteral("padBackspace"));
  strip->addFixed(backspace_, 180, 95, Qt::AlignHCenter);
  strip->addStretch();
  auto* stripBox = new QWidget(panel);
  stripBox->setLayout(strip);
  row->addFixed(stripBox, 250, 0);
  connect(backspace_, &TapArea::tapped, this, &TextOrEmailPage::_backSpaceClick);
  return panel;
}

QWidget* TextOrEmailPage::buildKeyboardPanel() {
  auto* panel = new QWidget(this);
  auto* column = new ScaledColumn(panel);
  column->setMargins(20, 10, 20, 0);
  VirtualKeyboard::Options options;
  options.layout = VirtualKeyboardType::Alphanumeric;
  options.onKeySelected = [this](const VirtualKeyboardKey& key) { _onKeyPress(key); };
  options.keyboardHeight = 330;
  options.labelFontSize = 30;
  keyboard_ = new VirtualKeyboard(clock_, options, panel);
  keyboard_->setObjectName(QStringLiteral("keyboard"));
  // The keyboard takes its own height: five rows of keys a fifth of 330 units with their margins.
  column->addWidget(keyboard_);
  column->addStretch();
  return panel;
}

QString TextOrEmailPage::shownText() const {
  if (isPhoneEntry())
    return phoneStored_ ? ContactEntry::concealPhone(_phoneController) : _phoneController;
  return emailStored_ ? ContactEntry::concealEmail(_emailController) : _emailController;
}

QString TextOrEmailPage::entryText() const {
  return isPhoneEntry() ? _phoneController : _emailController;
}

void TextOrEmailPage::_numberClick(QChar digit) {
  // The stored number is not shown whole, so it cannot be edited: typing starts a new one.
  if (phoneStored_) {
    phoneStored_ = false;
    _phoneController.clear();
  }
  _phoneController = ContactEntry::phoneAppend(_phoneController, digit);
  redrawEntry();
}

void TextOrEmailPage::_backSpaceClick() {
  if (phoneStored_) {
    phoneStored_ = false;
    _phoneController.clear();
    redrawEntry();
    return;
  }
  if (_phoneController.isEmpty()) return;
  _phoneController = ContactEntry::phoneBackspace(_phoneController);
  redrawEntry();
}

void TextOrEmailPage::_onKeyPress(const VirtualKeyboardKey& key) {
  if (key.keyType == VirtualKeyboardKeyType::String) {
    if (emailStored_) {
      emailStored_ = false;
      _emailController.clear();
    }
    _emailController += (_shiftEnabled ? key.capsText : key.text).value_or(QString());
  } else if (key.action == VirtualKeyboardKeyAction::Backspace) {
    if (emailStored_) {
      emailStored_ = false;
      _emailController.clear();
    } else {
      if (_emailController.isEmpty()) return;
      _emailController.chop(1);
    }
  } else if (key.action == VirtualKeyboardKeyAction::Shift) {
    _shiftEnabled = !_shiftEnabled;
  }
  // Return and Space enter nothing.
  redrawEntry();
}

void TextOrEmailPage::_confirmClick() {
  if (!isTopPage() || confirmed_) return;
  const bool phone = isPhoneEntry();
  const QString text = entryText();
  errorKey_ =
      refusalKey(phone, phone ? ContactEntry::checkPhone(text) : ContactEntry::checkEmail(text));
  redrawEntry();
  if (!errorKey_.isEmpty()) return;
  confirmed_ = true;
  // The message is built from the order before anything is waited for.
  runDetached(nullptr, "send the receipt",
              checkout_.sendReceipt(payment_ ? payment_->order : nullptr, text,
                                    phone ? QStringLiteral("text") : QStringLiteral("email")));
  runDetached(nullptr, "open the completion", navigator()->push(RouteNames::ccPaymentComplete));
}

void TextOrEmailPage::_backClick() {
  if (!isTopPage() || confirmed_) return;
  runDetached(nullptr, "back to the receipt choice",
              navigator()->pushReplacement(RouteNames::receipt, QVariant::fromValue(payment_)));
}

void TextOrEmailPage::redrawEntry() {
  const QString shown = shownText();
  text_->setText(shown);
  text_->setVisible(!shown.isEmpty());
  hint_->setText(translations().translate(isPhoneEntry() ? QStringLiteral("textEmail.yourNumber")
                                                         : QStringLiteral("textEmail.yourEmail")));
  hint_->setVisible(shown.isEmpty());
  note_->setText(translations().translate(QStringLiteral("textEmail.storedNote")));
  note_->setVisible(showsStoredValue());
  error_->setText(errorKey_.isEmpty() ? QString() : translations().translate(errorKey_));
  error_->setVisible(!errorKey_.isEmpty());
}

void TextOrEmailPage::retranslate() {
  thankYou_->setText(translations().translate(QStringLiteral("thankYou")));
  title_->setText(translations().translate(isPhoneEntry()
                                               ? QStringLiteral("textEmail.textTitle")
                                               : QStringLiteral("textEmail.emailtitle")));
  back_->setText(translations().translate(QStringLiteral("back")));
  confirm_->setText(translations().translate(QStringLiteral("confirm")));
  redrawEntry();
}

void TextOrEmailPage::relayout() {
  thankYou_->setFont(DesignScale::font(80, QFont::Bold));
  title_->setFont(DesignScale::font(42));
  picture_->setPixmap(
      assetPixmap(isPhoneEntry() ? QStringLiteral("sms.png") : QStringLiteral("email.png"),
                  DesignScale::size(214, 214)));
  for (QLabel* label : {text_, hint_}) label->setFont(DesignScale::font(37));
  note_->setFont(DesignScale::font(24));
  error_->setFont(DesignScale::font(26));
  if (backspace_) backspace_->setIcon(Icons::icon(StandardIcon::Backspace, AppTheme::text));
}
