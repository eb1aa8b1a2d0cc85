#include "widgets/menu_items_model.h"

#include <algorithm>

#include "model/left_menu_catalogue.h"
#include "model/order_entity.h"
#include "model/record_text.h"
#include "services/cart_provider.h"
#include "services/menu_catalogue.h"
#include "services/my_order_provider.h"
#include "ui/clock_animation.h"
#include "ui/row_pictures.h"

namespace {
qint64 idOf(const std::shared_ptr<LeftmanuDatamanuItems>& item) {
  return item && item->id ? qint64(*item->id) : -1;
}
}  // namespace

MenuItemsModel::MenuItemsModel(const MyOrderProvider& myOrder, const TranslationService& language,
                               CartProvider& cart, ImageCache& images, Clock& clock,
                               QObject* parent)
    : QAbstractListModel(parent),
      myOrder_(myOrder),
      language_(language),
      cart_(cart),
      pictures_(new RowPictures(
          images, *this, [this](int row) { return tile(row).imageUrl; }, this)),
      pop_(new ClockAnimation(clock, kBadgePopMs, this)),
      items_(std::make_shared<const std::vector<std::shared_ptr<LeftmanuDatamanuItems>>>()) {
  pictures_->setRowsMade([this] { return rowsMade(); });
  connect(&cart_, &CartProvider::changed, this, &MenuItemsModel::onCartChanged);
  connect(pop_, &ClockAnimation::tick, this, [this] {
    announceRows(popping_, {BadgeShownRole, BadgeScaleRole});
  });
  connect(pop_, &ClockAnimation::finished, this, [this] {
    const QSet<qint64> popped = std::exchange(popping_, {});
    poppedFrom_.clear();
    announceRows(popped, {BadgeCountRole, BadgeShownRole, BadgeScaleRole});
  });
  recount();
}

MenuItemsModel::~MenuItemsModel() = default;

int MenuItemsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(items_->size());
}

void MenuItemsModel::showCategory(int category, const QString& companyLogoUrl) {
  beginResetModel();
  tiles_.clear();
  popping_.clear();
  poppedFrom_.clear();
  companyLogoUrl_ = companyLogoUrl;
  const MenuCatalogue& catalogue = myOrder_.catalogue();
  if (category >= 0 && category < int(catalogue.categories.size()))
    items_ = catalogue.categoryItems(*catalogue.categories[std::size_t(category)]);
  else
    items_ = std::make_shared<const MenuCatalogue::Items>();
  endResetModel();
}

const DisplayItem& MenuItemsModel::tile(int row) const {
  const auto made = tiles_.find(row);
  if (made != tiles_.end()) return made->second;
  const auto& item = (*items_)[std::size_t(row)];
  // An image id without an image shows the company logo, as an item without one does.
  QString url = companyLogoUrl_;
  if (item && item->imageID)
    if (const auto address = myOrder_.getImageUrl(*item->imageID)) url = recordText(address);
  return tiles_.emplace(row, DisplayItem::of(item, language_, std::move(url), companyLogoUrl_))
      .first->second;
}

QVariant MenuItemsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const DisplayItem& tile = this->tile(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case NameRole:
      return tile.name;
    case PriceRowRole:
      return tile.priceRow();
    case ImageUrlRole:
      return tile.imageUrl;
    case ItemIdRole:
      return idOf(tile.item);
    case HasOptionsRole:
      return tile.hasOptions();
    case BadgeCountRole:
      return counts_.value(idOf(tile.item), 0);
    case BadgeShownRole:
      return badgeOf(idOf(tile.item)).first;
    case BadgeScaleRole: {
      const auto [shown, scale] = badgeOf(idOf(tile.item));
      return shown > 0 ? scale : 0.0;
    }
    case Qt::DecorationRole:
      return pictures_->pictureOf(index.row());
    default:
      return {};
  }
}

QHash<int, QByteArray> MenuItemsModel::roleNames() const {
  QHash<int, QByteArray> names = QAbstractListModel::roleNames();
  names.insert({{NameRole, "name"},
                {PriceRowRole, "priceRow"},
                {ImageUrlRole, "imageUrl"},
                {ItemIdRole, "itemId"},
                {HasOptionsRole, "hasOptions"},
                {BadgeCountRole, "badgeCount"},
                {BadgeShownRole, "badgeShown"},
                {BadgeScaleRole, "badgeScale"}});
  return names;
}

std::pair<int, double> MenuItemsModel::badgeOf(qint64 id) const {
  if (id < 0) return {0, 0.0};
  if (!popping_.contains(id)) return {counts_.value(id, 0), 1.0};
  const double t = pop_->value();
  if (poppedFrom_.contains(id)) return {poppedFrom_.value(id), 1 - t};
  return {counts_.value(id, 0), t};
}

void MenuItemsModel::recount() {
  counts_.clear();
  const CartProvider& cart = cart_;
  if (!cart.order()) return;  // the order was dropped: no badges
  for (const auto& line : cart.cartLines())
    if (line && line->menuItemID) counts_[*line->menuItemID] += int(line->qty.value_or(0));
}

void MenuItemsModel::onCartChanged() {
  const QHash<qint64, int> before = counts_;
  recount();
  // The badges whose number changed pop; a vanishing one shrinks with its last number.
  QSet<qint64> changed;
  for (auto it = counts_.begin(); it != counts_.end(); ++it)
    if (before.value(it.key(), 0) != it.value()) changed.insert(it.key());
  for (auto it = before.begin(); it != before.end(); ++it)
    if (counts_.value(it.key(), 0) == 0) {
      changed.insert(it.key());
      poppedFrom_.insert(it.key(), it.value());
    }
  if (changed.isEmpty()) return;
  popping_.unite(changed);
  pop_->jumpTo(0);
  pop_->forward();
  announceRows(changed, {BadgeCountRole, BadgeShownRole, BadgeScaleRole});
}

std::vector<int> MenuItemsModel::rowsMade() const {
  std::vector<int> rows;
  rows.reserve(tiles_.size());
  for (const auto& made : tiles_) rows.push_back(made.first);
  std::sort(rows.begin(), rows.end());
  return rows;
}

void MenuItemsModel::announceRows(const QSet<qint64>& ids, const QList<int>& roles) {
  if (ids.isEmpty()) return;
  for (const int row : rowsMade())
    if (ids.contains(idOf((*items_)[std::size_t(row)])))
      Q_EMIT dataChanged(index(row), index(row), roles);
}

void MenuItemsModel::fetchPictures(int first, int last) { pictures_->fetch(first, last); }

void MenuItemsModel::setPicturePlace(QSize logical, qreal ratio) {
  pictures_->setPlace(logical, ratio);
}
