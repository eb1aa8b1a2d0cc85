#include "pages/card_warning_dialog.h"

#include <QLabel>
#include <QMouseEvent>

#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/dialog_panel.h"
#include "widgets/label_button.h"

namespace {

class WarningBox : public DialogPanel {
 public:
  WarningBox(TranslationService& translations, QWidget* parent, QLabel*& message, LabelButton*& ok,
             const QString& text)
      : DialogPanel(translations, QSizeF(716, 396), 20, parent), translations_(translations) {
    setObjectName(QStringLiteral("cardWarningBox"));
    message_ = message = plainLabel(text, this);
    message_->setObjectName(QStringLiteral("cardWarningMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    setLabelColor(message_, AppTheme::text);
    ok_ = ok = new LabelButton(FaceLooks::ok(), this);
    ok_->setObjectName(QStringLiteral("cardWarningOk"));
    auto* column = new ScaledColumn(this);
    column->setMargins(37, 30, 37, 30);
    column->addStretch();
    column->addWidget(message_);
    column->addGap(60);
    column->addFixed(ok_, 300, 80, Qt::AlignHCenter);
    column->addStretch();
    refresh();
  }

 protected:
  void retranslate() override { ok_->setText(translations_.translate(QStringLiteral("ok"))); }
  void relayout() override { message_->setFont(DesignScale::font(42, QFont::Medium)); }

 private:
  TranslationService& translations_;
  QLabel* message_;
  LabelButton* ok_;
};

}  // namespace

CardWarningDialog::CardWarningDialog(TranslationService& translations, const QString& message,
                                     QWidget* parent)
    : QWidget(parent), message_(nullptr), ok_(nullptr) {
  setObjectName(QStringLiteral("cardWarningDialog"));
  box_ = new WarningBox(translations, this, message_, ok_, message);
  auto* column = new ScaledColumn(this);
  column->addStretch();
  column->addWidget(box_, 0, Qt::AlignHCenter);
  column->addStretch();
  connect(ok_, &TapArea::tapped, this, [this] { DialogHelper::close(this); });
}

QString CardWarningDialog::message() const { return message_->text(); }

void CardWarningDialog::mousePressEvent(QMouseEvent* event) {
  if (!box_->geometry().contains(event->position().toPoint())) DialogHelper::close(this);
}
