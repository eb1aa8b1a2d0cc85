#include "components/confirm_dialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/label_button.h"
#include "widgets/rounded_panel.h"

ConfirmDialog::ConfirmDialog(const QString& questionKey, QWidget* parent)
    : QWidget(parent),
      questionKey_(questionKey),
      box_(new RoundedPanel(Qt::white, 20, this)),
      question_(plainLabel(
          QString(), LabelStyle{42, QFont::Medium, AppTheme::text, Qt::AlignCenter, true}, box_)),
      no_(new LabelButton({.outline = QColor(0x76, 0x76, 0x76), .label = AppTheme::text}, box_)),
      yes_(new LabelButton({.outline = AppTheme::primary, .label = AppTheme::primary}, box_)) {
  setObjectName(QStringLiteral("confirmDialog"));
  box_->setObjectName(QStringLiteral("confirmBox"));
  question_->setObjectName(QStringLiteral("confirmQuestion"));
  no_->setObjectName(QStringLiteral("noButton"));
  yes_->setObjectName(QStringLiteral("yesButton"));
  question_->setFont(DesignScale::font(42, QFont::Medium));

  auto* column = new ScaledColumn(box_);
  column->setMargins(40, 60, 40, 60);
  column->addStretch();
  column->addWidget(question_);
  column->addGap(60);
  auto* buttons = new ScaledRow;
  buttons->setGap(20);
  buttons->addFixed(no_, 0, 80);
  buttons->addFixed(yes_, 0, 80);
  buttons->setStretchFactor(no_, 1);
  buttons->setStretchFactor(yes_, 1);
  column->addLayout(buttons);
  column->addStretch();

  auto* outer = new ScaledColumn(this);
  outer->addStretch();
  outer->addFixed(box_, 716, 396, Qt::AlignHCenter);
  outer->addStretch();

  connect(no_, &TapArea::tapped, this, [this] { DialogHelper::close(this, false); });
  connect(yes_, &TapArea::tapped, this, [this] { DialogHelper::close(this, true); });
  retranslate();
}

QCoro::Task<QVariant> ConfirmDialog::ask(QWidget* context, const QString& questionKey) {
  DialogOptions options;
  options.carriesNavigatorKey = true;
  options.animation = DialogAnimation::DropIn;
  options.placement = DialogPlacement::Fill;
  return DialogHelper::show(context, new ConfirmDialog(questionKey), options);
}

void ConfirmDialog::retranslate() {
  question_->setText(i18n(questionKey_));
  no_->setText(i18n(QStringLiteral("no")));
  yes_->setText(i18n(QStringLiteral("yes")));
}

void ConfirmDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) retranslate();
  QWidget::changeEvent(event);
}

void ConfirmDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (!box_->geometry().contains(event->position().toPoint()))
    DialogHelper::close(this, QVariant());
}
