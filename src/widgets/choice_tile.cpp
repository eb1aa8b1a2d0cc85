#include "widgets/choice_tile.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWidgetItem>
#include <algorithm>

#include "ui/app_theme.h"
#include "ui/clock_animation.h"
#include "ui/design_scale.h"
#include "ui/icons.h"

namespace {
const QColor kBlueGrey(0x55, 0x99, 0xAE);
const QColor kLightGrey(0xE4, 0xE4, 0xE4);
constexpr double kPriceRowUnits = 35;
constexpr double kPriceGapUnits = 20;
constexpr double kRadiusUnits = 10;
constexpr double kBorderUnits = 5;
}  // namespace

ChoiceTile::ChoiceTile(Clock& clock, Look look, QWidget* parent)
    : TapArea(clock, parent),
      look_(look),
      badge_(new ClockAnimation(clock, kBadgeFadeMs, this)),
      nameUnits_(look == Look::Filled ? 40 : 30),
      priceUnits_(look == Look::Filled ? 30 : 20) {
  connect(badge_, &ClockAnimation::tick, this, [this] { update(); });
}

void ChoiceTile::setTexts(const QString& name, const QString& price) {
  name_ = name;
  price_ = price;
  update();
}

void ChoiceTile::setChosen(bool chosen) {
  if (chosen_ == chosen) return;
  chosen_ = chosen;
  update();
}

void ChoiceTile::setCount(int count) {
  if (count_ == count) return;
  if (count_ >= 1) fadingCount_ = count_;
  count_ = count;
  const double target = count_ >= 1 ? 1.0 : 0.0;
  // A tile not on screen yet shows its badge as it stands; one on screen fades it.
  if (!isVisible())
    badge_->jumpTo(target);
  else if (target > 0)
    badge_->forward();
  else
    badge_->backward();
  update();
}

double ChoiceTile::badgeOpacity() const { return badge_->value(); }

QString ChoiceTile::badgeText() const {
  return count_ >= 1 ? QStringLiteral("x%1").arg(count_) : QString();
}

void ChoiceTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = DesignScale::pxF(kRadiusUnits);
  QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor nameColor, priceColor;
  if (look_ == Look::Filled) {
    QPainterPath path;
    path.addRoundedRect(face, radius, radius);
    painter.fillPath(path, chosen_ ? AppTheme::primary : QColor(Qt::white));
    if (!chosen_) painter.strokePath(path, QPen(AppTheme::primaryLight, 1));
    nameColor = chosen_ ? QColor(Qt::white) : kBlueGrey;
    priceColor = chosen_ ? QColor(Qt::white) : AppTheme::primary;
  } else {
    QPainterPath card;
    card.addRoundedRect(face, radius, radius);
    painter.fillPath(card, chosen_ ? AppTheme::accent : AppTheme::primaryLight);
    const double border = chosen_ ? DesignScale::pxF(kBorderUnits) : 1.0;
    QPainterPath inner;
    inner.addRoundedRect(face.adjusted(border, border, -border, -border), radius, radius);
    painter.fillPath(inner, Qt::white);
    nameColor = AppTheme::primary;
    priceColor = AppTheme::text;
  }

  const double priceRow = price_.isEmpty() ? 0 : DesignScale::pxF(kPriceRowUnits);
  const double bottomGap = DesignScale::pxF(look_ == Look::Filled ? kPriceGapUnits : 10);
  const double side = DesignScale::pxF(12);
  const QRectF nameBox(side, side, width() - 2 * side, height() - priceRow - bottomGap - side);
  painter.setPen(nameColor);
  painter.setFont(DesignScale::font(nameUnits_, QFont::Bold));
  painter.drawText(nameBox, Qt::AlignCenter | Qt::TextWordWrap, name_);
  if (!price_.isEmpty()) {
    painter.setPen(priceColor);
    painter.setFont(
        DesignScale::font(priceUnits_, look_ == Look::Filled ? QFont::Bold : QFont::DemiBold));
    painter.drawText(QRectF(0, nameBox.bottom(), width(), priceRow), Qt::AlignCenter, price_);
  }

  const double opacity = badgeOpacity();
  if (look_ == Look::Outlined && opacity > 0) {
    const QFont font = DesignScale::font(20, QFont::Bold);
    painter.setFont(font);
    painter.setOpacity(opacity);
    const QFontMetrics metrics(font);
    const QString badge = count_ >= 1 ? badgeText() : QStringLiteral("x%1").arg(fadingCount_);
    const double h = metrics.height() + DesignScale::pxF(10);
    const double w = std::max(h, metrics.horizontalAdvance(badge) + DesignScale::pxF(20));
    const QRectF box(width() - w, 0, w, h);
    // Square, with the top-right and bottom-left corners rounded.
    const double r = DesignScale::pxF(kRadiusUnits);
    QPainterPath path;
    path.moveTo(box.left(), box.top());
    path.lineTo(box.right() - r, box.top());
    path.quadTo(box.right(), box.top(), box.right(), box.top() + r);
    path.lineTo(box.right(), box.bottom());
    path.lineTo(box.left() + r, box.bottom());
    path.quadTo(box.left(), box.bottom(), box.left(), box.bottom() - r);
    path.closeSubpath();
    painter.fillPath(path, AppTheme::accent);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, badge);
  }
}

GlyphButton::GlyphButton(uint codePoint, QWidget* parent)
    : TapArea(parent), codePoint_(codePoint), enabled_(AppTheme::primary), disabled_(kLightGrey) {}

void GlyphButton::setColors(QColor enabled, QColor disabled) {
  enabled_ = enabled;
  disabled_ = disabled;
  update();
}

void GlyphButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  const double radius = DesignScale::pxF(radiusUnits_);
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.fillPath(path, isEnabled() ? enabled_ : disabled_);
  const int side = std::max(1, std::min(width(), height()) * 3 / 5);
  const QPixmap glyph = Icons::pixmap(codePoint_, side, Qt::white);
  painter.drawPixmap((width() - side) / 2, (height() - side) / 2, glyph);
}

ChoiceStepper::ChoiceStepper(QWidget* parent)
    : QWidget(parent),
      minus_(new GlyphButton(KelIcon::minus, this)),
      plus_(new GlyphButton(KelIcon::plus, this)) {
  minus_->setObjectName(QStringLiteral("minusButton"));
  plus_->setObjectName(QStringLiteral("plusButton"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(DesignScale::px(10));
  row->addWidget(minus_, 1);
  row->addWidget(plus_, 1);
  setCount(0);
}

void ChoiceStepper::setCount(int count) { minus_->setEnabled(count >= 1); }

TileGridLayout::TileGridLayout(int columns, double columnGapUnits, double rowGapUnits,
                               double aspect, QWidget* parent)
    : QLayout(parent),
      columns_(std::max(1, columns)),
      columnGap_(columnGapUnits),
      rowGap_(rowGapUnits),
      aspect_(aspect > 0 ? aspect : 1) {
  setContentsMargins(0, 0, 0, 0);
}

TileGridLayout::~TileGridLayout() {
  for (QLayoutItem* item : items_) delete item;
}

void TileGridLayout::addEmptyCell() {
  items_.push_back(nullptr);
  invalidate();
}

void TileGridLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* TileGridLayout::itemAt(int index) const {
  // Empty cells are skipped: QLayout walks its items by index until nullptr.
  int seen = 0;
  for (QLayoutItem* item : items_)
    if (item && seen++ == index) return item;
  return nullptr;
}

QLayoutItem* TileGridLayout::takeAt(int index) {
  int seen = 0;
  for (auto at = items_.begin(); at != items_.end(); ++at) {
    if (!*at || seen++ != index) continue;
    QLayoutItem* item = *at;
    *at = nullptr;  // the cell stays in its place
    return item;
  }
  return nullptr;
}

QSize TileGridLayout::cellSize(int width) const {
  const int gap = DesignScale::px(columnGap_);
  const int cellWidth = std::max(1, (width - gap * (columns_ - 1)) / columns_);
  return QSize(cellWidth, std::max(1, int(cellWidth / aspect_)));
}

int TileGridLayout::heightForWidth(int width) const {
  const int rows = (int(items_.size()) + columns_ - 1) / columns_;
  if (rows == 0) return 0;
  return rows * cellSize(width).height() + (rows - 1) * DesignScale::px(rowGap_);
}

QSize TileGridLayout::sizeHint() const {
  const int width = DesignScale::px(900);
  return QSize(width, heightForWidth(width));
}

QSize TileGridLayout::minimumSize() const { return QSize(0, 0); }

void TileGridLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QSize cell = cellSize(rect.width());
  const int columnGap = DesignScale::px(columnGap_), rowGap = DesignScale::px(rowGap_);
  for (int i = 0; i < int(items_.size()); ++i) {
    if (!items_[i]) continue;
    const int row = i / columns_, column = i % columns_;
    items_[i]->setGeometry(QRect(rect.x() + column * (cell.width() + columnGap),
                                 rect.y() + row * (cell.height() + rowGap), cell.width(),
                                 cell.height()));
  }
}

QWidget* choiceCell(ChoiceTile* tile, ChoiceStepper* stepper, QWidget* parent) {
  auto* cell = new QWidget(parent);
  cell->setObjectName(tile->objectName() + QStringLiteral("_cell"));
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(DesignScale::px(10));
  tile->setParent(cell);
  column->addWidget(tile, 1);
  if (stepper) {
    stepper->setParent(cell);
    stepper->setFixedHeight(DesignScale::px(60));
    column->addWidget(stepper);
  }
  return cell;
}
