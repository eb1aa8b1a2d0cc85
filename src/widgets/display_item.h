#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

class QFont;
class QPainter;
class TileNameCache;
class TranslationService;
struct LeftmanuDatamanuItems;

// One tile of the menu's item grid: the item's picture and name on a rounded card, its price
// or prices under it, and a count badge of the item's quantity in the cart. A row of the menu's
// item model; the grid's delegate paints it from the row's data. The tile keeps only what it
// was given.
struct DisplayItem {
  QString imageUrl;      // the item's picture, or the company logo for an item without one
  QString name;          // localised
  QString defaultPrice;  // the item's default price as text; empty when it has none
  QString companyLogoUrl;
  QStringList prices;  // the price list entries as "$0.00" texts, in list order
  std::shared_ptr<LeftmanuDatamanuItems> item;

  // The tile of an item, named in the language of `language`: `imageUrl` already worked out by
  // the grid.
  static DisplayItem of(std::shared_ptr<LeftmanuDatamanuItems> item,
                        const TranslationService& language, QString imageUrl,
                        QString companyLogoUrl);

  // The price row: one text per entry for 1 to 3 entries, otherwise the default price alone
  // (nothing when the item has no default price).
  QStringList priceRow() const;
  // Variant groups, modifier groups or combo sections to choose from.
  bool hasOptions() const;

  // Areas of a tile in a grid cell (logical pixels at the current design scale).
  static QRect cardRect(const QRect& cell);
  static QRect pictureRect(const QRect& cell);
  static QRect nameRect(const QRect& cell);
  static QRect priceRect(const QRect& cell);
  static QRect badgeRect(const QRect& cell, int count);

  // The font of the name.
  static QFont nameFont();

  // Paints a tile without its badge: `picture` (fitted into pictureRect, may be null) centred,
  // the name in at most two lines (tileNameLines in nameRect, kept by `names`) and the price row.
  static void paintTile(QPainter& painter, const QRect& cell, const QPixmap* picture,
                        const QString& name, const QStringList& priceRow, TileNameCache& names);
  // The count badge alone: shown while count > 0, scaled by badgeScale (0 to 1) while it pops.
  static void paintBadge(QPainter& painter, const QRect& cell, int count, double badgeScale);
};
