#include "components/permission.h"

#include <QLabel>
#include <QPainter>

#include "ui/app_theme.h"
#include "ui/card_style.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/icons.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/button.h"

namespace {
const QColor kMessageColour(0x55, 0x99, 0xAE);
const QColor kOkColour(0x6C, 0xBE, 0xBF);
const QColor kIconColour(255, 235, 59);  // the toolkit's yellow
}  // namespace

const QString& Permission::title() {
  static const QString text = QStringLiteral("You don\u2019t have permission");
  return text;
}

const QString& Permission::message() {
  static const QString text =
      QStringLiteral("Please grant yourself permission to Quill Fern and try again.");
  return text;
}

Permission::Permission(QWidget* parent)
    : QWidget(parent),
      header_(new QWidget(this)),
      title_(fillTitleBar(header_, title())),
      icon_(new QLabel(this)),
      message_(plainLabel(message(), this)) {
  setObjectName(QStringLiteral("Permission"));
  header_->setObjectName(QStringLiteral("permissionHeader"));
  title_->setObjectName(QStringLiteral("permissionTitle"));
  icon_->setObjectName(QStringLiteral("permissionIcon"));
  icon_->setAlignment(Qt::AlignCenter);
  message_->setObjectName(QStringLiteral("permissionMessage"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  setLabelColor(message_, kMessageColour);

  Button::Options options;
  options.label = QStringLiteral("OK");
  options.cornerRadius = 6;
  options.color = kOkColour;
  options.onTap = [this] { DialogHelper::close(this); };
  ok_ = new Button(options, this);
  ok_->setObjectName(QStringLiteral("permissionOk"));

  auto* column = new ScaledColumn(this);
  column->addFixed(header_, 0, 48);
  column->addGap(24);
  column->addFixed(icon_, 0, 30);
  column->addGap(24);
  column->addFixed(message_, 330, 0, Qt::AlignHCenter);
  column->addGap(24);
  column->addFixed(ok_, 324, 60, Qt::AlignHCenter);
  column->addStretch();
  column->units()->fixSize(this, kWidth, kHeight);

  setCardElevation(this);
  relayout();
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, &Permission::relayout);
}

QSize Permission::sizeHint() const { return DesignScale::size(kWidth, kHeight); }

void Permission::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::white); }

void Permission::relayout() {
  using DS = DesignScale;
  title_->setFont(DS::font(17, QFont::Bold));
  message_->setFont(DS::font(17, QFont::Bold));
  icon_->setPixmap(Icons::pixmap(StandardIcon::Block, DS::px(30), kIconColour));
  ok_->setSizes(DS::pxF(324), DS::pxF(60), DS::pxF(18));
}
