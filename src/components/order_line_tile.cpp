#include "components/order_line_tile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "components/option_list_text.h"
#include "components/order_lines_model.h"
#include "model/left_menu_catalogue.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "model/record_text.h"
#include "services/kiosk_settings.h"
#include "services/my_order_provider.h"
#include "services/name_helper.h"
#include "services/settings_keys.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"

namespace {

constexpr double kImageUnits = OrderLineDelegate::kImageUnits;
constexpr double kTextUnits = 306;
const QColor kPromotion(0xE6, 0x76, 0x76);
const QColor kDisabled(0xE4, 0xE4, 0xE4);

// Draws wrapped text from `top` within `width`, at most `maxLines` lines (0: no limit), the last
// one cut with an ellipsis; returns the bottom.
double drawLines(QPainter* painter, const QString& value, const QFont& font, QColor color,
                 double left, double top, double width, double bottom, int maxLines) {
  if (value.isEmpty()) return top;
  painter->setFont(font);
  painter->setPen(color);
  const QFontMetricsF metrics(font);
  QTextLayout layout(value, font);
  layout.beginLayout();
  double y = top;
  int lines = 0;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    const bool last = (maxLines > 0 && lines + 1 == maxLines) || y + 2 * metrics.height() > bottom;
    if (last) {
      const QString rest = value.mid(line.textStart());
      painter->drawText(QPointF(left, y + metrics.ascent()),
                        metrics.elidedText(rest, Qt::ElideRight, width));
      y += metrics.height();
      break;
    }
    painter->drawText(QPointF(left, y + metrics.ascent()),
                      value.mid(line.textStart(), line.textLength()).trimmed());
    y += metrics.height();
    ++lines;
  }
  layout.endLayout();
  return y;
}

}  // namespace

OrderLineTexts orderLineTexts(const MyOrderProvider& myOrder, const KioskSettings& settings,
                              const TranslationService& language, const OrderDetailsList& line) {
  OrderLineTexts texts;
  const auto& item = line.menuItem;
  texts.name =
      item ? recordText(NameHelper::currentName(item->nameList, language)) : recordText(line.name);
  if (line.variantList && !line.variantList->empty() && line.variantList->front() &&
      line.variantList->front()->variant)
    texts.name += QStringLiteral(" (") +
                  recordText(NameHelper::currentName(line.variantList->front()->variant->nameList,
                                                     language, true)) +
                  QLatin1Char(')');
  const auto& promotions = line.promotionList;
  if (promotions)
    for (const auto& entry : *promotions) {
      QString name;
      if (entry && entry->promotion && entry->promotion->nameList &&
          !entry->promotion->nameList->empty() && entry->promotion->nameList->front())
        name = recordText(entry->promotion->nameList->front()->name);
      texts.promotions << QStringLiteral("Promo: ") + name;
    }
  texts.modifiers = OptionText::lineModifiers(language, line);
  if (line.comboDetailsList)
    for (const auto& combo : *line.comboDetailsList)
      if (combo)
        texts.combos << OptionText::withQuantity(OptionText::comboName(language, *combo),
                                                 combo->qty.value_or(0), QStringLiteral("* "));
  texts.comment = recordText(line.comment);
  texts.price = moneyLabel(line.subtotalAmt.value_or(0.0));
  if (promotions && !promotions->empty() && promotions->front() &&
      promotions->front()->amt.value_or(0.0) > 0)
    for (const auto& entry : *promotions)
      texts.promotionAmounts << (entry && entry->amt.value_or(0.0) > 0
                                     ? recordText(entry->description)
                                     : QString());
  std::optional<std::string> url;
  if (item && item->imageID)
    url = myOrder.getImageUrl(*item->imageID);
  else
    url = settings.getString(SettingsKeys::logoUrl);
  texts.imageUrl = recordText(url);
  return texts;
}

OrderLineDelegate::OrderLineDelegate(QObject* parent)
    : RowDelegate(kTileUnits + kGapUnits, parent) {}

QSize OrderLineDelegate::picturePlace() {
  return QSize(DesignScale::px(kImageUnits - 20), DesignScale::px(kTileUnits - 20));
}

QRect OrderLineDelegate::controlRect(const QRect& row, Control control) {
  const int top = row.top() + DesignScale::px(kGapUnits);
  const int middle = top + DesignScale::px(kTileUnits) / 2;
  const int side = DesignScale::px(40);
  int left = row.left() + DesignScale::px(kImageUnits + kTextUnits + 20);
  const auto box = [&](int x, double widthUnits) {
    return QRect(x, middle - side / 2, DesignScale::px(widthUnits), side);
  };
  switch (control) {
    case Control::Minus:
      return box(left, 40);
    case Control::Plus:
      return box(left + DesignScale::px(110), 40);
    case Control::Edit:
      return box(left + DesignScale::px(160), 109);
    case Control::Notes:
      return box(left + DesignScale::px(279), 40);
    case Control::Delete:
      return box(row.right() - DesignScale::px(50), 40);
  }
  return {};
}

std::optional<OrderLineDelegate::Control> OrderLineDelegate::controlAt(const QRect& row,
                                                                       const QPoint& point) {
  for (Control control :
       {Control::Minus, Control::Plus, Control::Edit, Control::Notes, Control::Delete})
    if (controlRect(row, control).contains(point)) return control;
  return std::nullopt;
}

void OrderLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  if (!index.isValid()) return;
  using Model = OrderLinesModel;
  const QString text = index.data(Model::NameRole).toString();
  const QStringList promotions = index.data(Model::PromotionsRole).toStringList();
  const QString modifiers = index.data(Model::ModifiersRole).toString();
  const QStringList combos = index.data(Model::CombosRole).toStringList();
  const QString comment = index.data(Model::CommentRole).toString();
  const QString price = index.data(Model::PriceRole).toString();
  const QStringList amounts = index.data(Model::PromotionAmountsRole).toStringList();
  const std::int64_t qty = index.data(Model::QuantityRole).toLongLong();
  const QPixmap image = index.data(Qt::DecorationRole).value<QPixmap>();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QRect row = option.rect;
  const QRectF tile(row.left(), row.top() + DesignScale::px(kGapUnits), row.width(),
                    DesignScale::px(kTileUnits));
  QPainterPath face;
  face.addRoundedRect(tile, DesignScale::pxF(15), DesignScale::pxF(15));
  painter->fillPath(face, AppTheme::background);

  // The picture, fitted inside its place.
  const QRectF picture(tile.left() + DesignScale::pxF(10), tile.top() + DesignScale::pxF(10),
                       DesignScale::pxF(kImageUnits - 20), tile.height() - DesignScale::pxF(20));
  if (!image.isNull()) {
    const QSizeF fitted = image.deviceIndependentSize().scaled(picture.size(), Qt::KeepAspectRatio);
    const QRectF target(picture.center().x() - fitted.width() / 2,
                        picture.center().y() - fitted.height() / 2, fitted.width(),
                        fitted.height());
    painter->drawPixmap(target, image, QRectF(image.rect()));
  }

  // The texts.
  const double left = tile.left() + DesignScale::pxF(kImageUnits + 10);
  const double width = DesignScale::pxF(kTextUnits - 20);
  const double bottom = tile.bottom() - DesignScale::pxF(8);
  const QFont small = DesignScale::font(20, QFont::Medium);
  double y = tile.top() + DesignScale::pxF(12);
  y = drawLines(painter, text, DesignScale::font(26, QFont::Bold), AppTheme::text, left, y, width,
                bottom, 0);
  for (const QString& promotion : promotions)
    y = drawLines(painter, promotion, small, kPromotion, left, y, width, bottom, 1);
  y = drawLines(painter, modifiers, small, AppTheme::accent, left, y, width, bottom, 3);
  for (const QString& combo : combos)
    y = drawLines(painter, combo, small, AppTheme::cursor, left, y, width, bottom, 4);
  drawLines(painter, comment, small, kPromotion, left, y, width, bottom, 1);

  // The controls.
  const auto glyph = [&](Control control, uint code, bool enabled) {
    const QRect place = controlRect(row, control);
    QPainterPath path;
    path.addRoundedRect(QRectF(place), DesignScale::pxF(8), DesignScale::pxF(8));
    painter->fillPath(path, enabled ? AppTheme::primary : kDisabled);
    const int size = place.height() * 3 / 5;
    painter->drawPixmap(place.center().x() - size / 2, place.center().y() - size / 2,
                        Icons::pixmap(code, size, Qt::white));
  };
  glyph(Control::Minus, KelIcon::minus, qty > 1);
  glyph(Control::Plus, KelIcon::plus, true);
  const QRect minus = controlRect(row, Control::Minus), plus = controlRect(row, Control::Plus);
  const QRect qtyBox(minus.right() + 1, minus.top(), plus.left() - minus.right() - 1,
                     minus.height());
  painter->setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 1));
  painter->drawRect(qtyBox.adjusted(2, 0, -2, -1));
  painter->setPen(AppTheme::text);
  painter->setFont(DesignScale::font(24, QFont::Bold));
  painter->drawText(qtyBox, Qt::AlignCenter, QString::number(qty));
  const QRect edit = controlRect(row, Control::Edit);
  QPainterPath editFace;
  editFace.addRoundedRect(QRectF(edit).adjusted(1, 1, -1, -1), DesignScale::pxF(8),
                          DesignScale::pxF(8));
  painter->fillPath(editFace, Qt::white);
  painter->strokePath(editFace, QPen(AppTheme::primary, DesignScale::pxF(2)));
  painter->setPen(AppTheme::primary);
  painter->setFont(DesignScale::font(22, QFont::Bold));
  painter->drawText(edit, Qt::AlignCenter, editLabel_);
  glyph(Control::Notes, KelIcon::notes, true);
  glyph(Control::Delete, KelIcon::removeLine, true);

  // The price column between the notes and delete buttons.
  const QRect notes = controlRect(row, Control::Notes), remove = controlRect(row, Control::Delete);
  const QRectF priceBox(notes.right() + DesignScale::pxF(10), tile.top(),
                        remove.left() - notes.right() - DesignScale::pxF(20), tile.height());
  const QFont priceFont = DesignScale::font(28, QFont::Bold);
  const double priceHeight = QFontMetricsF(priceFont).height();
  const double amountsHeight = amounts.size() * QFontMetricsF(small).height();
  double py = priceBox.center().y() - (priceHeight + amountsHeight) / 2;
  painter->setFont(priceFont);
  painter->setPen(AppTheme::text);
  painter->drawText(QRectF(priceBox.left(), py, priceBox.width(), priceHeight),
                    Qt::AlignRight | Qt::AlignVCenter, price);
  py += priceHeight;
  painter->setFont(small);
  painter->setPen(kPromotion);
  for (const QString& amount : amounts) {
    painter->drawText(QRectF(priceBox.left(), py, priceBox.width(), QFontMetricsF(small).height()),
                      Qt::AlignRight | Qt::AlignVCenter,
                      QFontMetricsF(small).elidedText(amount, Qt::ElideRight, priceBox.width()));
    py += QFontMetricsF(small).height();
  }
  painter->restore();
}

bool OrderLineDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const auto control = controlAt(option.rect, mouse->position().toPoint());
  // The second press of a double click starts a tap as the first did: quick taps each count.
  if (type != QEvent::MouseButtonRelease) {
    pressedRow_ = index.row();
    pressedControl_ = control;
    return false;
  }
  const bool tap = control && index.row() == pressedRow_ && control == pressedControl_;
  pressedRow_ = -1;
  pressedControl_.reset();
  if (tap) Q_EMIT controlTapped(index.row(), *control);
  return false;
}
