#include "widgets/display_item.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "model/left_menu_catalogue.h"
#include "model/money_text.h"
#include "services/name_helper.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "widgets/tile_name_lines.h"

namespace {

constexpr double kMargin = 15;      // design units around the picture and the name
constexpr double kNameUnits = 80;   // the name's box
constexpr double kGapUnits = 10;    // between the card and the price row
constexpr double kPriceUnits = 50;  // the price row
constexpr qreal kCardRadius = 20;   // logical pixels
constexpr int kShadowPx = 5;        // elevation

// The raised card, the same for every tile of a size: a soft shadow of a few widening
// translucent outlines under a white rounded face.
const QPixmap& cardFace(QSize size, qreal ratio) {
  static QSize madeSize;
  static qreal madeRatio = 0;
  static QPixmap made;
  if (size == madeSize && ratio == madeRatio) return made;
  QPixmap face(size * ratio);
  face.setDevicePixelRatio(ratio);
  face.fill(Qt::transparent);
  QPainter painter(&face);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect card = QRect(QPoint(0, 0), size).adjusted(kShadowPx, 0, -kShadowPx, -kShadowPx);
  for (int step = kShadowPx; step > 0; --step) {
    QPainterPath shadow;
    shadow.addRoundedRect(QRectF(card).adjusted(-step / 2.0, step / 2.0, step / 2.0, step),
                          kCardRadius, kCardRadius);
    painter.fillPath(shadow, QColor(0, 0, 0, 10));
  }
  QPainterPath white;
  white.addRoundedRect(QRectF(card), kCardRadius, kCardRadius);
  painter.fillPath(white, Qt::white);
  painter.end();
  made = std::move(face);
  madeSize = size;
  madeRatio = ratio;
  return made;
}

}  // namespace

DisplayItem DisplayItem::of(std::shared_ptr<LeftmanuDatamanuItems> item,
                            const TranslationService& language, QString imageUrl,
                            QString companyLogoUrl) {
  DisplayItem tile;
  tile.imageUrl = std::move(imageUrl);
  tile.companyLogoUrl = std::move(companyLogoUrl);
  if (item) {
    tile.name =
        QString::fromStdString(NameHelper::currentName(item->nameList, language).value_or(""));
    if (item->defaultPrice)
      tile.defaultPrice = QString::fromStdString(shortestText(*item->defaultPrice));
    for (const auto& entry : rec::elements(item->priceList))
      tile.prices << moneyLabel(entry && entry->price ? *entry->price : 0.0);
  }
  tile.item = std::move(item);
  return tile;
}

QStringList DisplayItem::priceRow() const {
  if (!prices.isEmpty() && prices.size() <= 3) return prices;
  if (defaultPrice.isEmpty()) return {};
  return {moneyLabel(defaultPrice.toDouble())};
}

bool DisplayItem::hasOptions() const {
  return item && (!rec::elements(item->variantGroups).empty() ||
                  !rec::elements(item->modifierGroups).empty() ||
                  !rec::elements(item->comboSections).empty());
}

QRect DisplayItem::cardRect(const QRect& cell) {
  const int below = DesignScale::px(kGapUnits + kPriceUnits);
  return QRect(cell.x(), cell.y(), cell.width(), std::max(1, cell.height() - below));
}

QRect DisplayItem::pictureRect(const QRect& cell) {
  const QRect card = cardRect(cell);
  const int margin = DesignScale::px(kMargin);
  const int height =
      std::max(1, card.height() - margin - DesignScale::px(kNameUnits + 2 * kMargin));
  return QRect(card.x() + margin, card.y() + margin, std::max(1, card.width() - 2 * margin),
               height);
}

QRect DisplayItem::nameRect(const QRect& cell) {
  const QRect card = cardRect(cell);
  const int margin = DesignScale::px(kMargin);
  const int height = DesignScale::px(kNameUnits);
  return QRect(card.x() + margin, card.bottom() + 1 - margin - height,
               std::max(1, card.width() - 2 * margin), height);
}

QRect DisplayItem::priceRect(const QRect& cell) {
  const int height = DesignScale::px(kPriceUnits);
  return QRect(cell.x(), cell.bottom() + 1 - height, cell.width(), height);
}

QRect DisplayItem::badgeRect(const QRect& cell, int count) {
  QFont font = DesignScale::font(26, QFont::Bold);
  const QFontMetrics metrics(font);
  const int inner = 10;  // margin around the digits
  const int side =
      std::max(metrics.height(), metrics.horizontalAdvance(QString::number(count))) + 2 * inner;
  return QRect(cell.right() + 1 - 20 - side, cell.y() + 15, side, side);
}

QFont DisplayItem::nameFont() { return DesignScale::font(28, QFont::Bold); }

void DisplayItem::paintTile(QPainter& painter, const QRect& cell, const QPixmap* picture,
                            const QString& name, const QStringList& row, TileNameCache& names) {
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect card = cardRect(cell);
  painter.drawPixmap(card.topLeft(), cardFace(card.size(), painter.device()->devicePixelRatioF()));
  painter.save();  // picture and name lie inside the card's margins: no clipping needed
  if (picture && !picture->isNull()) {
    const QRect box = pictureRect(cell);
    const QSize size = picture->deviceIndependentSize().toSize();
    painter.drawPixmap(
        QRect(box.x() + (box.width() - size.width()) / 2,
              box.y() + (box.height() - size.height()) / 2, size.width(), size.height()),
        *picture);
  }
  const QRect nameBox = nameRect(cell);
  const QFont font = nameFont();
  painter.setFont(font);
  painter.setPen(AppTheme::text);
  painter.drawText(nameBox, Qt::AlignCenter, names.lines(name, font, nameBox.width()).join('\n'));
  painter.restore();

  if (!row.isEmpty()) {
    const QRect prices = priceRect(cell);
    painter.setFont(DesignScale::font(30, QFont::Bold));
    painter.setPen(AppTheme::primaryDark);
    const int share = prices.width() / int(row.size());
    for (int i = 0; i < row.size(); ++i)
      painter.drawText(QRect(prices.x() + i * share, prices.y(), share, prices.height()),
                       Qt::AlignCenter | Qt::TextSingleLine, row[i]);
  }
}

void DisplayItem::paintBadge(QPainter& painter, const QRect& cell, int count, double badgeScale) {
  if (count > 0 && badgeScale > 0) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF badge = badgeRect(cell, count);
    const QPointF centre = badge.center();
    painter.translate(centre);
    painter.scale(badgeScale, badgeScale);
    painter.translate(-centre);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::accent);
    painter.drawEllipse(badge);
    painter.setPen(Qt::white);
    painter.setFont(DesignScale::font(26, QFont::Bold));
    painter.drawText(badge, Qt::AlignCenter, QString::number(count));
  }
}
