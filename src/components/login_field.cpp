#include "components/login_field.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/fill_colour.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"

namespace {

constexpr double kBoxWidth = 900, kBoxHeight = 80, kIconSize = 40, kIconInset = 36;
constexpr double kTextSize = 40, kHintSize = 32, kErrorSize = 24, kErrorGap = 8, kErrorInset = 12;
// The text is centred in the whole box; the icon stands over its left margin.
constexpr double kTextMargin = kIconInset + kIconSize + 12;

}  // namespace

LoginField::LoginField(Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      box_(new QWidget(this)),
      icon_(new QLabel(box_)),
      edit_(new QLineEdit(box_)),
      hint_(plainLabel(options_.hint, box_)),
      error_(plainLabel(QString(), this)) {
  box_->setObjectName(QStringLiteral("fieldBox"));
  setFillColour(box_, Qt::white);
  icon_->setObjectName(QStringLiteral("fieldIcon"));
  edit_->setObjectName(QStringLiteral("fieldEdit"));
  hint_->setObjectName(QStringLiteral("fieldHint"));
  error_->setObjectName(QStringLiteral("fieldError"));

  edit_->setFrame(false);
  edit_->setAlignment(Qt::AlignCenter);
  edit_->setEchoMode(options_.obscured ? QLineEdit::Password : QLineEdit::Normal);
  edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
  edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
  edit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  QPalette palette = edit_->palette();
  palette.setColor(QPalette::Text, AppTheme::primary);
  edit_->setPalette(palette);
  edit_->installEventFilter(this);

  hint_->setAlignment(Qt::AlignCenter);
  hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  setLabelColor(hint_, AppTheme::grey);
  setLabelColor(error_, AppTheme::error);
  error_->hide();
  connect(edit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { hint_->setVisible(text.isEmpty()); });

  // The box: the icon over the left margin, the text and its hint in the middle.
  auto* box = new ScaledGrid(box_);
  auto* iconRow = new ScaledRow;
  iconRow->setMargins(kIconInset, 0, 0, 0);
  iconRow->addFixed(icon_, kIconSize, kIconSize, Qt::AlignVCenter);
  iconRow->addStretch();
  box->addLayout(iconRow, 0, 0);
  auto* text = new ScaledGrid;
  text->setMargins(kTextMargin, 0, kTextMargin, 0);
  text->addWidget(edit_, 0, 0);
  text->addWidget(hint_, 0, 0);
  box->addLayout(text, 0, 0);
  // The field: the box, and the check's message under it once shown.
  auto* column = new ScaledColumn(this);
  column->addFixed(box_, kBoxWidth, kBoxHeight);
  auto* message = new ScaledColumn;
  message->setMargins(kErrorInset, kErrorGap, kErrorInset, 0);
  message->addWidget(error_);
  column->addLayout(message);
  relayout();
}

QString LoginField::text() const { return edit_->text(); }

QString LoginField::errorText() const { return error_->isVisible() ? error_->text() : QString(); }

bool LoginField::validate() {
  const QString message = options_.check ? options_.check(text()) : QString();
  const bool wasShown = !error_->isHidden();
  error_->setText(message);
  error_->setVisible(!message.isEmpty());
  // The message's row (with its gap) counts only while shown.
  if (wasShown != !message.isEmpty()) layout()->activate();
  return message.isEmpty();
}

void LoginField::relayout() {
  using DS = DesignScale;
  icon_->setPixmap(Icons::pixmap(options_.icon, DS::px(kIconSize), AppTheme::primary));
  edit_->setFont(DS::font(kTextSize));
  hint_->setFont(DS::font(kHintSize));
  error_->setFont(DS::font(kErrorSize));
}

bool LoginField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::MouseButtonPress) Q_EMIT tapped();
  return QWidget::eventFilter(watched, event);
}
