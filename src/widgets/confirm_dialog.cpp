#include "widgets/confirm_dialog.h"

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
#include "widgets/outline_button.h"

namespace {

// A white box with rounded corners.
class WhiteBox : public QWidget {
 public:
  explicit WhiteBox(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = DesignScale::pxF(16);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, Qt::white);
  }
};

}  // namespace

ConfirmDialog::ConfirmDialog(TranslationService& translations, QString questionKey, QWidget* parent)
    : QWidget(parent),
      translations_(translations),
      questionKey_(std::move(questionKey)),
      box_(new WhiteBox(this)),
      question_(plainLabel(QString(), box_)),
      no_(new OutlineButton(AppTheme::grey, AppTheme::text, box_)),
      yes_(new OutlineButton(AppTheme::primary, AppTheme::primary, box_)) {
  setObjectName(QStringLiteral("confirmDialog"));
  box_->setObjectName(QStringLiteral("confirmBox"));
  question_->setObjectName(QStringLiteral("confirmQuestion"));
  no_->setObjectName(QStringLiteral("noButton"));
  yes_->setObjectName(QStringLiteral("yesButton"));
  question_->setAlignment(Qt::AlignCenter);
  question_->setWordWrap(true);
  setLabelColor(question_, AppTheme::text);

  auto* inner = new ScaledColumn(box_);
  inner->setMargins(40, 60, 40, 60);
  inner->addWidget(question_, 1);
  inner->addGap(60);
  auto* buttons = new ScaledRow;
  buttons->setGap(20);
  buttons->addFixed(no_, 0, 80);
  buttons->addFixed(yes_, 0, 80);
  buttons->setStretch(0, 1);
  buttons->setStretch(1, 1);
  inner->addLayout(buttons);

  auto* outer = new ScaledColumn(this);
  outer->addStretch();
  outer->addFixed(box_, 716, 396, Qt::AlignHCenter);
  outer->addStretch();

  connect(no_, &TapArea::tapped, this, [this] { DialogHelper::close(this, false); });
  connect(yes_, &TapArea::tapped, this, [this] { DialogHelper::close(this, true); });
  retranslate();
  relayout();
  connect(&translations_, &TranslationService::localeChanged, this, [this] { retranslate(); });
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, [this] { relayout(); });
}

QCoro::Task<QVariant> ConfirmDialog::ask(TranslationService& translations, QWidget* context,
                                         const QString& questionKey) {
  DialogOptions options;
  options.carriesNavigatorKey = true;
  options.placement = DialogPlacement::Fill;
  return DialogHelper::show(context, new ConfirmDialog(translations, questionKey), options);
}

void ConfirmDialog::mousePressEvent(QMouseEvent* event) {
  event->accept();  // the release comes here too
}

void ConfirmDialog::mouseReleaseEvent(QMouseEvent* event) {
  // A tap beside the box dismisses the question without an answer.
  if (!box_->geometry().contains(event->position().toPoint()))
    DialogHelper::close(this, QVariant());
  QWidget::mouseReleaseEvent(event);
}

void ConfirmDialog::retranslate() {
  question_->setText(translations_.translate(questionKey_));
  no_->setLabel(translations_.translate(QStringLiteral("no")));
  yes_->setLabel(translations_.translate(QStringLiteral("yes")));
}

void ConfirmDialog::relayout() {
  question_->setFont(DesignScale::font(40, QFont::Bold));
  for (OutlineButton* button : {no_, yes_}) button->setMetrics(32, 3, 8);
}

QAbstractButton* ConfirmDialog::yes() const { return yes_; }

QAbstractButton* ConfirmDialog::no() const { return no_; }
