#include "widgets/number_key_pad.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/fill_colour.h"
#include "ui/icons.h"
#include "widgets/tap_area.h"

namespace {

constexpr double kPadMarginUnits = 2;
constexpr double kDigitHeightUnits = 100;
constexpr double kDigitFontUnits = 37;
constexpr double kBackspaceWidthUnits = 180;
constexpr double kBackspaceHeightUnits = 95;
constexpr double kBackspaceSymbolUnits = 60;
const QColor kPanel(236, 239, 241);

// A raised key: a white face with a soft shadow inside its margin, overlaid with the theme's
// background colour while pressed; a digit in bold or the backspace symbol in the middle.
class PadKey : public TapArea {
 public:
  PadKey(const QString& digit, QWidget* parent) : TapArea(parent), digit_(digit) {
    setObjectName(digit.isEmpty() ? QStringLiteral("numberKey_backspace") : "numberKey_" + digit);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double margin = DesignScale::pxF(kPadMarginUnits);
    const QRectF face = QRectF(rect()).adjusted(margin, margin, -margin, -margin - 1);
    QPainterPath path;
    path.addRoundedRect(face, 2, 2);
    painter.fillPath(path.translated(0, 1), QColor(0, 0, 0, 40));  // the raised look
    painter.fillPath(path, Qt::white);
    if (isDown()) painter.fillPath(path, AppTheme::background);
    if (digit_.isEmpty()) {
      const int side = std::min(DesignScale::px(kBackspaceSymbolUnits), int(face.height()));
      painter.drawPixmap(QPointF(face.center().x() - side / 2.0, face.center().y() - side / 2.0),
                         Icons::pixmap(StandardIcon::Backspace, side, AppTheme::primary));
      return;
    }
    painter.setFont(DesignScale::font(kDigitFontUnits, QFont::Bold));
    painter.setPen(AppTheme::textSelection);
    painter.drawText(face, Qt::AlignCenter, digit_);
  }

 private:
  QString digit_;  // empty on Backspace
};

}  // namespace

NumberKeyPad::NumberKeyPad(std::function<void(const VirtualNumberKey&)> onKeySelected,
                           QWidget* parent)
    : QWidget(parent), onKeySelected_(std::move(onKeySelected)) {
  setObjectName(QStringLiteral("NumberKeyPad"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFillColour(this, kPanel);

  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(0);
  leftStrip_ = new QWidget(this);
  row_->addWidget(leftStrip_);

  grid_ = new QGridLayout;
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(0);
  const QString cells[4][3] = {
      {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {QString(), "0", QString()}};
  for (int r = 0; r < 4; ++r) {
    grid_->setRowStretch(r, 1);
    for (int c = 0; c < 3; ++c) {
      grid_->setColumnStretch(c, 1);
      const QString digit = cells[r][c];
      if (digit.isEmpty()) continue;  // a blank cell: nothing to see or tap
      auto* key = new PadKey(digit, this);
      digits_.push_back(key);
      grid_->addWidget(key, r, c, Qt::AlignVCenter);
      connect(key, &TapArea::tapped, this, [this, digit] {
        if (onKeySelected_)
          onKeySelected_(VirtualNumberKey{digit, VirtualNumberKeyType::String, {}});
      });
    }
  }
  row_->addLayout(grid_, 1);

  rightStrip_ = new QWidget(this);
  side_ = new QVBoxLayout(rightStrip_);
  side_->setContentsMargins(0, 0, 0, 0);
  backspace_ = new PadKey(QString(), rightStrip_);
  side_->addWidget(backspace_, 0, Qt::AlignLeft | Qt::AlignTop);
  side_->addStretch(1);
  connect(backspace_, &TapArea::tapped, this, [this] {
    if (onKeySelected_)
      onKeySelected_(VirtualNumberKey{std::nullopt, VirtualNumberKeyType::Action,
                                      VirtualNumberKeyAction::Backspace});
  });
  row_->addWidget(rightStrip_);

  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, &NumberKeyPad::applySizes);
  applySizes();
}

void NumberKeyPad::applySizes() {
  leftStrip_->setFixedWidth(DesignScale::px(kSideStripUnits));
  rightStrip_->setFixedWidth(DesignScale::px(kSideStripUnits));
  for (TapArea* key : digits_) key->setFixedHeight(DesignScale::px(kDigitHeightUnits));
  backspace_->setFixedSize(DesignScale::size(kBackspaceWidthUnits, kBackspaceHeightUnits));
  setFixedHeight(DesignScale::px(kHeightUnits));
  update();
}

QSize NumberKeyPad::sizeHint() const {
  return DesignScale::size(DesignScale::kDesignWidth, kHeightUnits);
}
