#include "components/login_field.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/plain_label.h"

namespace {

constexpr double kBoxWidth = 900, kBoxHeight = 80, kIconSize = 40, kIconInset = 36;
constexpr double kTextSize = 40, kHintSize = 32, kErrorSize = 24, kErrorGap = 8;
const QColor kErrorColour(211, 47, 47);

}  // namespace

LoginField::LoginField(Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      icon_(new QLabel(this)),
      edit_(new QLineEdit(this)),
      hint_(plainLabel(options_.hint, this)),
      error_(plainLabel(QString(), this)) {
  edit_->setFrame(false);
  edit_->setAlignment(Qt::AlignCenter);
  edit_->setEchoMode(options_.obscured ? QLineEdit::Password : QLineEdit::Normal);
  edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
  edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
  QPalette palette = edit_->palette();
  palette.setColor(QPalette::Text, AppTheme::primary);
  edit_->setPalette(palette);
  edit_->installEventFilter(this);

  hint_->setAlignment(Qt::AlignCenter);
  hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  setLabelColor(hint_, AppTheme::grey);
  setLabelColor(error_, kErrorColour);
  error_->hide();
  connect(edit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { hint_->setVisible(text.isEmpty()); });
  relayout();
}

QString LoginField::text() const { return edit_->text(); }

QString LoginField::errorText() const { return error_->isVisible() ? error_->text() : QString(); }

bool LoginField::validate() {
  const QString message = options_.check ? options_.check(text()) : QString();
  const bool wasShown = !error_->isHidden();
  error_->setText(message);
  error_->setVisible(!message.isEmpty());
  if (wasShown != !message.isEmpty()) {
    place();
    Q_EMIT heightChanged();
  }
  return message.isEmpty();
}

void LoginField::relayout() {
  using DS = DesignScale;
  icon_->setPixmap(Icons::pixmap(options_.icon, DS::px(kIconSize), AppTheme::primary));
  edit_->setFont(DS::font(kTextSize));
  hint_->setFont(DS::font(kHintSize));
  error_->setFont(DS::font(kErrorSize));
  place();
}

void LoginField::place() {
  using DS = DesignScale;
  const QSize box = DS::size(kBoxWidth, kBoxHeight);
  setFixedSize(sizeHint());
  icon_->setGeometry(DS::px(kIconInset), (box.height() - DS::px(kIconSize)) / 2, DS::px(kIconSize),
                     DS::px(kIconSize));
  // The text is centred in the whole box; the icon stands over its left margin.
  const int margin = DS::px(kIconInset + kIconSize + 12);
  edit_->setGeometry(margin, 0, box.width() - 2 * margin, box.height());
  hint_->setGeometry(edit_->geometry());
  error_->setGeometry(DS::px(12), box.height() + DS::px(kErrorGap), box.width() - DS::px(24),
                      error_->sizeHint().height());
}

QSize LoginField::sizeHint() const {
  const QSize box = DesignScale::size(kBoxWidth, kBoxHeight);
  if (error_->isHidden()) return box;
  return QSize(box.width(),
               box.height() + DesignScale::px(kErrorGap) + error_->sizeHint().height());
}

bool LoginField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::MouseButtonPress) Q_EMIT tapped();
  return QWidget::eventFilter(watched, event);
}

void LoginField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(QRect(QPoint(0, 0), DesignScale::size(kBoxWidth, kBoxHeight)), Qt::white);
}
