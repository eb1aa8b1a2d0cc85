#include "components/notes_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QString>
#include <QTextCursor>

#include "platform/touch_keyboard.h"
#include "services/outside_text.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/label_button.h"

namespace {

class NotesPanel : public QWidget {
 public:
  explicit NotesPanel(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const double radius = DesignScale::pxF(20);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, Qt::white);
    // The header band.
    QPainterPath band;
    band.addRoundedRect(QRectF(0, 0, width(), DesignScale::pxF(68)), radius, radius);
    painter.fillPath(band.intersected(path), AppTheme::primary);
  }
};

// The note's field: a paste or a drop brings in only what fits within the limit, as plain typed
// text (line breaks kept, as Enter makes them), before the field lays anything out.
class NoteField : public QPlainTextEdit {
 public:
  NoteField(qsizetype maxLength, QWidget* parent) : QPlainTextEdit(parent), maxLength_(maxLength) {}

 protected:
  void insertFromMimeData(const QMimeData* source) override {
    if (!source || !source->hasText() || isReadOnly()) return;
    QTextCursor cursor = textCursor();
    const qsizetype kept = toPlainText().size() - (cursor.selectionEnd() - cursor.selectionStart());
    cursor.insertText(typedText(source->text(), maxLength_ - kept, true));
    setTextCursor(cursor);
    ensureCursorVisible();
  }

 private:
  qsizetype maxLength_;
};

}  // namespace

NotesDialog::NotesDialog(TouchKeyboard& keyboard, TranslationService& translations,
                         const QString& text, std::function<void(const QString&)> onChange,
                         std::function<void(const QString&)> onConfirm, QWidget* parent)
    : QWidget(parent),
      keyboard_(keyboard),
      onChange_(std::move(onChange)),
      onConfirm_(std::move(onConfirm)),
      panel_(new NotesPanel(this)),
      header_(
          plainLabel(QString(), LabelStyle{34, QFont::Bold, Qt::white, Qt::AlignCenter}, panel_)),
      field_(new NoteField(kMaxLength, panel_)),
      counter_(plainLabel(
          QString(),
          LabelStyle{20, QFont::Normal, AppTheme::cursor, Qt::AlignRight | Qt::AlignVCenter},
          panel_)),
      cancel_(
          new LabelButton({.outline = QColor(0x9E, 0x9E, 0x9E), .label = AppTheme::text}, panel_)),
      confirm_(new LabelButton({.fill = AppTheme::accent, .label = Qt::white}, panel_)),
      accepted_(text.left(kMaxLength)) {
  setObjectName(QStringLiteral("notesDialog"));
  panel_->setObjectName(QStringLiteral("notesPanel"));
  header_->setObjectName(QStringLiteral("notesHeader"));
  field_->setObjectName(QStringLiteral("notesField"));
  counter_->setObjectName(QStringLiteral("notesCounter"));
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  confirm_->setObjectName(QStringLiteral("confirmButton"));
  header_->setFont(DesignScale::font(34, QFont::Bold));
  counter_->setFont(DesignScale::font(20));
  field_->setFont(DesignScale::font(30));
  field_->setPlainText(accepted_);
  field_->setTabChangesFocus(true);
  field_->viewport()->installEventFilter(this);

  auto* column = new ScaledColumn(panel_);
  column->setMargins(30, 0, 30, 30);
  column->addFixed(header_, 0, 68);
  column->addGap(30);
  column->addFixed(field_, 0, 120);
  column->addWidget(counter_);
  column->addStretch();
  auto* buttons = new ScaledRow;
  buttons->setGap(20);
  buttons->addFixed(cancel_, 0, 80);
  buttons->addFixed(confirm_, 0, 80);
  buttons->setStretchFactor(cancel_, 1);
  buttons->setStretchFactor(confirm_, 1);
  column->addLayout(buttons);

  auto* outer = new ScaledColumn(this);
  outer->addStretch();
  outer->addFixed(panel_, 816, 414, Qt::AlignHCenter);
  outer->addStretch();

  header_->setText(translations.translate(QStringLiteral("viewOrder.addNotes")));
  cancel_->setText(translations.translate(QStringLiteral("cancel")));
  confirm_->setText(translations.translate(QStringLiteral("confirm")));
  counter_->setText(counterText());
  connect(field_, &QPlainTextEdit::textChanged, this, &NotesDialog::onTextChanged);
  connect(cancel_, &TapArea::tapped, this, [this] {
    keyboard_.close();
    DialogHelper::close(this, false);
  });
  connect(confirm_, &TapArea::tapped, this, [this] {
    if (onConfirm_) onConfirm_(accepted_);
    onConfirm_ = nullptr;  // once
    keyboard_.close();
    DialogHelper::close(this, true);
  });
}

QString NotesDialog::counterText() const {
  return QStringLiteral("%1/%2").arg(accepted_.size()).arg(kMaxLength);
}

void NotesDialog::onTextChanged() {
  QString typed = field_->toPlainText();
  int cursor = field_->textCursor().position();
  if (keepTyped(typed, cursor, true)) {
    // Whatever brought the text in (a key, a paste, an input method's commit), the field holds
    // it as plain typed text, typing going on where it was.
    QSignalBlocker blocker(field_);
    field_->setPlainText(typed);
    QTextCursor at = field_->textCursor();
    at.setPosition(cursor);
    field_->setTextCursor(at);
  }
  if (typed.size() > kMaxLength) {
    // Refused: the field keeps the text within the limit.
    QSignalBlocker blocker(field_);
    field_->setPlainText(accepted_);
    field_->moveCursor(QTextCursor::End);
    return;
  }
  accepted_ = typed;
  counter_->setText(counterText());
  if (onChange_) onChange_(accepted_);
}

bool NotesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_->viewport() && event->type() == QEvent::MouseButtonRelease)
    keyboard_.show();
  return QWidget::eventFilter(watched, event);
}
