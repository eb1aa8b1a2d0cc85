#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "widgets/display_item.h"

class CartProvider;
class Clock;
class ClockAnimation;
class ImageCache;
class MyOrderProvider;
class RowPictures;
class TranslationService;

// The items of one category of the offered catalogue (MyOrderProvider::catalogue) as the menu
// grid's rows, in item order, with each item's count in the cart: every cart change announces
// the rows whose count changed, and their badges pop (100 ms) in, out or to a new number. The
// pictures load for the rows the view has in sight (fetchPictures), each announced for its own
// rows when it arrives. A switch of category costs what is shown: each row's tile is made when
// it is first asked for, and only rows asked for are announced.
class MenuItemsModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    NameRole = Qt::UserRole + 1,  // QString; also Qt::DisplayRole
    PriceRowRole,                 // QStringList (DisplayItem::priceRow)
    ImageUrlRole,                 // QString; Qt::DecorationRole is its picture (QPixmap)
    ItemIdRole,                   // qint64, -1 without an id
    HasOptionsRole,               // bool
    BadgeCountRole,               // int: the item's quantity over the cart's lines
    BadgeShownRole,               // int: the number the badge shows now (the last while it goes)
    BadgeScaleRole,               // double: the badge's size as drawn now, 0 to 1
  };
  static constexpr int kBadgePopMs = 100;

  // The names are those of the language of `language`.
  MenuItemsModel(const MyOrderProvider& myOrder, const TranslationService& language,
                 CartProvider& cart, ImageCache& images, Clock& clock, QObject* parent = nullptr);
  ~MenuItemsModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The rows become the offered items of the catalogue's category at `category` (none for no
  // such category); an item without a picture of its own shows the company logo.
  void showCategory(int category, const QString& companyLogoUrl);
  // The tile of a row (what it shows); rows are 0 .. rowCount() - 1.
  const DisplayItem& tile(int row) const;

  // Loads the pictures of rows first..last (those in sight) that are not loaded yet.
  void fetchPictures(int first, int last);
  // The place a picture is drawn in (logical pixels) at a device pixel ratio.
  void setPicturePlace(QSize logical, qreal ratio);
  const RowPictures& pictures() const { return *pictures_; }

 private:
  void onCartChanged();
  void recount();
  // The number and the size the badge of the item shows now.
  std::pair<int, double> badgeOf(qint64 id) const;
  // The rows whose tiles were made, in order: the only ones that can have been drawn, and so the
  // only ones whose changes are announced.
  std::vector<int> rowsMade() const;
  void announceRows(const QSet<qint64>& ids, const QList<int>& roles);

  const MyOrderProvider& myOrder_;
  const TranslationService& language_;
  CartProvider& cart_;
  RowPictures* pictures_;
  ClockAnimation* pop_;
  std::shared_ptr<const std::vector<std::shared_ptr<LeftmanuDatamanuItems>>> items_;  // the rows
  QString companyLogoUrl_;
  mutable std::unordered_map<int, DisplayItem> tiles_;  // row -> its tile, once asked for
  QHash<qint64, int> counts_;                           // item id -> quantity in the cart
  QSet<qint64> popping_;                                // badges in their pop animation
  QHash<qint64, int> poppedFrom_;                       // the count a vanishing badge showed
};
