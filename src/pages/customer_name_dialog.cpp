#include "pages/customer_name_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include "model/order_entity.h"
#include "platform/touch_keyboard.h"
#include "services/outside_text.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/drop_shadow.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/label_button.h"

namespace {

// The framed white box around the name field.
class FieldFrame : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override { paintFace(this, Qt::white, 8, AppTheme::primary, 3); }
};

// Drops control and format characters as they come in (typed, pasted or set); the field's
// length limit has cut the text before.
class PlainTextValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    keepTyped(input, pos);
    return Acceptable;
  }
};

}  // namespace

CustomerNameDialog::CustomerNameDialog(TouchKeyboard& keyboard, TranslationService& translations,
                                       std::shared_ptr<OrderEntity> order, QWidget* parent)
    : DialogPanel(translations, QSizeF(640, 0), 20, parent),
      keyboard_(keyboard),
      translations_(translations),
      order_(std::move(order)),
      prompt_(plainLabel(prompt(), this)),
      frame_(new FieldFrame(this)),
      field_(new QLineEdit(frame_)),
      error_(plainLabel(QString(), frame_)),
      confirm_(new LabelButton(FaceLooks::filled(AppTheme::primaryDark), this)) {
  setObjectName(QStringLiteral("customerNameDialog"));
  prompt_->setObjectName(QStringLiteral("namePrompt"));
  prompt_->setAlignment(Qt::AlignCenter);
  prompt_->setWordWrap(true);
  setLabelColor(prompt_, AppTheme::text);
  frame_->setObjectName(QStringLiteral("nameFrame"));
  field_->setObjectName(QStringLiteral("nameField"));
  field_->setFrame(false);
  field_->setMaxLength(kMaxLength);
  field_->setValidator(new PlainTextValidator(field_));
  field_->installEventFilter(this);
  error_->setObjectName(QStringLiteral("nameError"));
  setLabelColor(error_, QColor(211, 47, 47));
  confirm_->setObjectName(QStringLiteral("nameConfirm"));
  setDropShadow(frame_, QColor(0, 0, 0, 40), 12, {0, 3});

  auto* inner = new ScaledColumn(frame_);
  inner->setMargins(20, 12, 20, 12);
  inner->addWidget(field_);
  inner->addWidget(error_);

  auto* column = new ScaledColumn(this);
  column->setMargins(70, 60, 70, 50);
  column->addFixed(prompt_, 500, 0, Qt::AlignHCenter);
  column->addGap(50);
  column->addFixed(frame_, 500, 0, Qt::AlignHCenter);
  column->addGap(100);
  column->addFixed(confirm_, 284, 80, Qt::AlignHCenter);

  // The typed name goes into the order as it is typed.
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (order_) order_->customerName = text.toStdString();
  });
  connect(confirm_, &TapArea::tapped, this, &CustomerNameDialog::_confirmClick);
  refresh();
}

QString CustomerNameDialog::errorText() const { return error_->text(); }

void CustomerNameDialog::showEvent(QShowEvent* event) {
  DialogPanel::showEvent(event);
  field_->setFocus();
}

bool CustomerNameDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::MouseButtonPress) keyboard_.show();
  return DialogPanel::eventFilter(watched, event);
}

void CustomerNameDialog::_confirmClick() {
  // Only emptiness is checked: a name of blanks passes.
  invalid_ = field_->text().isEmpty();
  error_->setText(invalid_ ? translations_.translate(QStringLiteral("enterYourName")) : QString());
  if (invalid_) return;
  keyboard_.close();
  DialogHelper::close(this, true);
}

void CustomerNameDialog::retranslate() {
  field_->setPlaceholderText(translations_.translate(QStringLiteral("textEmail.yourName")));
  error_->setText(invalid_ ? translations_.translate(QStringLiteral("enterYourName")) : QString());
  confirm_->setText(translations_.translate(QStringLiteral("confirm")));
}

void CustomerNameDialog::relayout() {
  prompt_->setFont(DesignScale::font(30, QFont::DemiBold));
  field_->setFont(DesignScale::font(37, QFont::DemiBold));
  field_->setFixedHeight(DesignScale::px(70));
  error_->setFont(DesignScale::font(22));
  error_->setFixedHeight(DesignScale::px(34));
}
