#include "components/order_lines_model.h"

#include <algorithm>

#include "model/order_entity.h"
#include "services/cart_provider.h"
#include "ui/row_pictures.h"

OrderLinesModel::OrderLinesModel(CartProvider& cart, const MyOrderProvider& myOrder,
                                 const KioskSettings& settings, const TranslationService& language,
                                 ImageCache& images, QObject* parent)
    : QAbstractListModel(parent),
      cart_(cart),
      myOrder_(myOrder),
      settings_(settings),
      language_(language),
      pictures_(new RowPictures(
          images, *this, [this](int row) { return rows_[std::size_t(row)].texts.imageUrl; },
          this)) {
  connect(&cart_, &CartProvider::changed, this, &OrderLinesModel::refresh);
  refresh();
}

OrderLinesModel::~OrderLinesModel() = default;

int OrderLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

OrderLinesModel::Row OrderLinesModel::rowOf(const std::shared_ptr<OrderDetailsList>& line) const {
  return {line, orderLineTexts(myOrder_, settings_, language_, *line), line->qty.value_or(0)};
}

void OrderLinesModel::refresh() {
  static const CartProvider::Lines none;
  const CartProvider::Lines& lines = cart_.order() ? cart_.cartLines() : none;
  std::vector<std::shared_ptr<OrderDetailsList>> now;
  now.reserve(lines.size());
  for (const auto& line : lines)
    if (line) now.push_back(line);
  // The lines before and after the part that changed stay rows of their own.
  std::size_t head = 0;
  while (head < rows_.size() && head < now.size() && rows_[head].line == now[head]) ++head;
  std::size_t tail = 0;
  while (tail < rows_.size() - head && tail < now.size() - head &&
         rows_[rows_.size() - 1 - tail].line == now[now.size() - 1 - tail])
    ++tail;
  const int gone = int(rows_.size() - head - tail), come = int(now.size() - head - tail);
  if (gone > 0) {
    beginRemoveRows({}, int(head), int(head) + gone - 1);
    rows_.erase(rows_.begin() + std::ptrdiff_t(head), rows_.begin() + std::ptrdiff_t(head) + gone);
    endRemoveRows();
  }
  if (come > 0) {
    beginInsertRows({}, int(head), int(head) + come - 1);
    std::vector<Row> added;
    for (int i = 0; i < come; ++i) added.push_back(rowOf(now[head + std::size_t(i)]));
    rows_.insert(rows_.begin() + std::ptrdiff_t(head), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
    endInsertRows();
  }
  // The rows kept: those whose texts or quantity changed.
  for (int row = 0; row < int(rows_.size()); ++row) {
    if (row >= int(head) && row < int(head) + come) continue;  // just made
    Row fresh = rowOf(rows_[std::size_t(row)].line);
    Row& kept = rows_[std::size_t(row)];
    if (fresh.texts == kept.texts && fresh.qty == kept.qty) continue;
    kept = std::move(fresh);
    Q_EMIT dataChanged(index(row), index(row));
  }
}

std::shared_ptr<OrderDetailsList> OrderLinesModel::lineAt(int row) const {
  return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)].line : nullptr;
}

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case NameRole:
      return row.texts.name;
    case PromotionsRole:
      return row.texts.promotions;
    case ModifiersRole:
      return row.texts.modifiers;
    case CombosRole:
      return row.texts.combos;
    case CommentRole:
      return row.texts.comment;
    case PriceRole:
      return row.texts.price;
    case PromotionAmountsRole:
      return row.texts.promotionAmounts;
    case QuantityRole:
      return qint64(row.qty);
    case ImageUrlRole:
      return row.texts.imageUrl;
    case Qt::DecorationRole:
      return pictures_->pictureOf(index.row());
    default:
      return {};
  }
}

QHash<int, QByteArray> OrderLinesModel::roleNames() const {
  QHash<int, QByteArray> names = QAbstractListModel::roleNames();
  names.insert({{NameRole, "name"},
                {PromotionsRole, "promotions"},
                {ModifiersRole, "modifiers"},
                {CombosRole, "combos"},
                {CommentRole, "comment"},
                {PriceRole, "price"},
                {PromotionAmountsRole, "promotionAmounts"},
                {QuantityRole, "quantity"},
                {ImageUrlRole, "imageUrl"}});
  return names;
}

void OrderLinesModel::fetchPictures(int first, int last) { pictures_->fetch(first, last); }

void OrderLinesModel::setPicturePlace(QSize logical, qreal ratio) {
  pictures_->setPlace(logical, ratio);
}
