#pragma once

#include <QAbstractListModel>
#include <memory>
#include <vector>

#include "components/order_line_tile.h"

class CartProvider;
class ImageCache;
class KioskSettings;
class MyOrderProvider;
class RowPictures;
class TranslationService;
struct OrderDetailsList;

// The cart's lines as the order review's rows, in the cart's order, read from the cart at every
// change it announces: lines that joined come as inserted rows, lines that left as removed ones,
// and a line whose texts or quantity changed as a changed row; an order dropped under it leaves
// no row. The pictures load for the rows the view has in sight (fetchPictures), each announced
// for its own rows when it arrives.
class OrderLinesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    NameRole = Qt::UserRole + 1,  // QString; also Qt::DisplayRole
    PromotionsRole,               // QStringList
    ModifiersRole,                // QString
    CombosRole,                   // QStringList
    CommentRole,                  // QString
    PriceRole,                    // QString
    PromotionAmountsRole,         // QStringList
    QuantityRole,                 // qint64
    ImageUrlRole,                 // QString; Qt::DecorationRole is its picture (QPixmap)
  };

  // The names are those of the language of `language`, the company logo that of `settings`.
  OrderLinesModel(CartProvider& cart, const MyOrderProvider& myOrder, const KioskSettings& settings,
                  const TranslationService& language, ImageCache& images,
                  QObject* parent = nullptr);
  ~OrderLinesModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The line of a row; null for no such row.
  std::shared_ptr<OrderDetailsList> lineAt(int row) const;

  // Loads the pictures of rows first..last (those in sight) that are not loaded yet.
  void fetchPictures(int first, int last);
  // The place a picture is drawn in (logical pixels) at a device pixel ratio.
  void setPicturePlace(QSize logical, qreal ratio);
  const RowPictures& pictures() const { return *pictures_; }

  // Reads the cart again (also after a change of the interface language).
  void refresh();

 private:
  struct Row {
    std::shared_ptr<OrderDetailsList> line;
    OrderLineTexts texts;
    std::int64_t qty = 0;
  };
  Row rowOf(const std::shared_ptr<OrderDetailsList>& line) const;

  CartProvider& cart_;
  const MyOrderProvider& myOrder_;
  const KioskSettings& settings_;
  const TranslationService& language_;
  RowPictures* pictures_;
  std::vector<Row> rows_;
};
