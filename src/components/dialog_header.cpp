#include "components/dialog_header.h"

#include <QLabel>
#include <QPainter>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/fill_colour.h"
#include "ui/icons.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/tap_area.h"

namespace {

// The close key's face: a white rounded square.
class CloseKey : public TapArea {
 public:
  using TapArea::TapArea;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double radius = std::min(width(), height()) / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
  }
};

}  // namespace

DialogHeader::DialogHeader(const QString& title, QWidget* parent)
    : QWidget(parent),
      title_(plainLabel(title, this)),
      close_(new CloseKey(this)),
      cross_(new QLabel(close_)) {
  setObjectName(QStringLiteral("dialogHeader"));
  setFillColour(this, AppTheme::primary);
  title_->setObjectName(QStringLiteral("dialogTitle"));
  title_->setAlignment(Qt::AlignCenter);
  setLabelColor(title_, Qt::white);
  close_->setObjectName(QStringLiteral("closeKey"));
  cross_->setAlignment(Qt::AlignCenter);
  cross_->setAttribute(Qt::WA_TransparentForMouseEvents);
  (new ScaledColumn(close_))->addWidget(cross_);

  auto* grid = new ScaledGrid(this);
  grid->addWidget(title_, 0, 0);
  auto* corner = new ScaledColumn;
  corner->setMargins(0, kCloseInset, kCloseInset, 0);
  corner->addFixed(close_, kCloseSize, kCloseSize, Qt::AlignRight);
  corner->addStretch();
  grid->addLayout(corner, 0, 0);
  close_->raise();
  connect(close_, &TapArea::tapped, this, &DialogHeader::closeTapped);
  relayout();
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, &DialogHeader::relayout);
}

void DialogHeader::relayout() {
  title_->setFont(DesignScale::font(kTitleSize));
  cross_->setPixmap(Icons::pixmap(StandardIcon::Close, DesignScale::px(40), AppTheme::primary));
}
