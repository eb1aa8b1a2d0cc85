#include "services/cart_provider.h"

#include <algorithm>

#include "foundation/clock.h"
#include "foundation/math_helper.h"
#include "model/left_menu_entity.h"
#include "model/order_entity.h"
#include "model/order_line_options.h"
#include "model/order_pricing.h"
#include "model/order_start.h"
#include "services/cart_log_records.h"
#include "services/kiosk_origin.h"
#include "services/kiosk_settings.h"
#include "services/log_categories.h"
#include "services/settings_keys.h"

namespace {

template <class T>
std::span<const std::shared_ptr<T>> spanOf(const CartProvider::List<T>& list) {
  if (!list) return {};
  return {list->data(), list->size()};
}

template <class Entry>
std::shared_ptr<Entry> entryOfItem(const CartProvider::List<Entry>& entries,
                                   const LeftmanuDataModificationGroupsModifierItems& item) {
  if (!entries || !item.id) return nullptr;
  for (const auto& e : *entries)
    if (e && e->modifierItemID == item.id) return e;
  return nullptr;
}

}  // namespace

CartProvider::CartProvider(Clock& clock, KioskSettings& settings)
    : clock_(clock), settings_(settings) {
  branchId_ = settings_.getString(SettingsKeys::branchId);
  companyId_ = settings_.getString(SettingsKeys::companyId);
  posId_ = settings_.getString(SettingsKeys::deviceId);
  printerId_ = settings_.getString(SettingsKeys::printerId);
  connect(&settings_.notifier(), &SettingsNotifier::changed, this, &CartProvider::refreshCopy);
}

void CartProvider::refreshCopy(const QString& changed) {
  const std::string key = changed.toStdString();
  if (key == SettingsKeys::branchId)
    branchId_ = settings_.getString(SettingsKeys::branchId);
  else if (key == SettingsKeys::companyId)
    companyId_ = settings_.getString(SettingsKeys::companyId);
  else if (key == SettingsKeys::deviceId)
    posId_ = settings_.getString(SettingsKeys::deviceId);
  else if (key == SettingsKeys::printerId)
    printerId_ = settings_.getString(SettingsKeys::printerId);
}

void CartProvider::setModificationGroups(List<LeftmanuDataModificationGroups> groups) {
  if (groups)
    for (const auto& group : *groups) {
      if (!group || !group->modifierItems) continue;
      for (const auto& item : *group->modifierItems)
        if (item) item->modifierGroup = group;
    }
  modificationGroups_ = std::move(groups);
}

orders::PricingContext CartProvider::pricing() const {
  return orders::PricingContext::of(spanOf(taxes_), promotions_, clock_.now());
}

std::shared_ptr<LeftmanuDataTaxes> CartProvider::_getItemTax(std::int64_t taxId) const {
  if (taxes_)
    for (const auto& tax : *taxes_)
      if (tax && tax->id == taxId) return tax;
  return nullptr;
}

std::shared_ptr<LeftmanuDataModificationGroups> CartProvider::_getItemModifierGroup(
    std::int64_t groupId) const {
  if (modificationGroups_)
    for (const auto& group : *modificationGroups_)
      if (group && group->id == groupId) return group;
  return nullptr;
}

// Links the item's taxes and modification groups to the store's; a link that names nothing in
// the lookups keeps what it had.
void CartProvider::resolveLinks(LeftmanuDatamanuItems& item) const {
  if (item.taxes)
    for (const auto& link : *item.taxes)
      if (link && link->taxId)
        if (auto tax = _getItemTax(*link->taxId)) link->tax = std::move(tax);
  if (item.modifierGroups)
    for (const auto& link : *item.modifierGroups)
      if (link && link->modifierGroupID)
        if (auto group = _getItemModifierGroup(*link->modifierGroupID))
          link->modifierGroup = std::move(group);
}

const CartProvider::Lines& CartProvider::cartLines() const {
  if (linesAreOrderLines_ && order_ && order_->detailsList) return *order_->detailsList;
  return cartLines_;
}

CartProvider::Lines& CartProvider::lines() {
  if (linesAreOrderLines_ && order_) {
    if (!order_->detailsList) order_->detailsList.emplace();
    return *order_->detailsList;
  }
  return cartLines_;
}

void CartProvider::reprice() {
  if (order_) orders::calculateTotals(*order_, pricing());
}

void CartProvider::repriceSelected() {
  if (selectedOrderDetail_) orders::calculateTotals(*selectedOrderDetail_, pricing());
}

// ---- order lifecycle -----------------------------------------------------------------------

void CartProvider::initOrder(std::int64_t orderTypeID) {
  auto order = OrderEntity::origin(orderTypeID, kioskOrigin(settings_, clock_));
  qCDebug(cartLog).noquote() << "init order:" << QString::fromStdString(orderForLog(*order).dump());
  if (const std::shared_ptr<OrderEntity> left = order_) Q_EMIT orderLeft(left);
  cartLines_ = order->getNonDeletedDetails();
  linesAreOrderLines_ = false;
  order_ = std::move(order);
  reprice();
}

void CartProvider::clearCart() {
  if (const std::shared_ptr<OrderEntity> left = order_) Q_EMIT orderLeft(left);
  lines().clear();
  cartLines_.clear();
  linesAreOrderLines_ = false;
  order_.reset();
  // The next order starts without a tip chosen.
  selectedTip_ = TipSelection{};
  Q_EMIT changed();
}

// ---- lines ---------------------------------------------------------------------------------

std::shared_ptr<OrderDetailsList> CartProvider::addItem(
    std::shared_ptr<LeftmanuDatamanuItems> menuItem) {
  std::shared_ptr<OrderDetailsList> line;
  if (order_ && menuItem) {
    resolveLinks(*menuItem);
    selectedMenuItem_ = menuItem;
    line = orders::createOrderDetailList(*order_, menuItem, menu_ ? menu_->id : std::nullopt,
                                         pricing());
    auto& cart = lines();
    const bool present = std::any_of(cart.begin(), cart.end(),
                                     [&](const auto& l) { return l && l->id == line->id; });
    if (!present) cart.push_back(line);
    selectedOrderDetail_ = line;
    selectedModifierDetail_.reset();
  }
  Q_EMIT changed();
  return line;
}

void CartProvider::addToCart() {
  repriceSelected();
  reprice();
  Q_EMIT changed();
}

void CartProvider::removeItem() {
  if (order_) {
    if (!linesAreOrderLines_) {
      std::erase(cartLines_, selectedOrderDetail_);
      order_->detailsList = std::move(cartLines_);
      cartLines_.clear();
      linesAreOrderLines_ = true;
    } else {
      std::erase(lines(), selectedOrderDetail_);
    }
    reprice();
  }
  Q_EMIT changed();
}

void CartProvider::addQty() {
  if (selectedOrderDetail_) setItemQty(selectedOrderDetail_->qty.value_or(0) + 1);
  Q_EMIT changed();
}

void CartProvider::reduceQty() {
  if (selectedOrderDetail_) setItemQty(selectedOrderDetail_->qty.value_or(0) - 1);
  Q_EMIT changed();
}

void CartProvider::setItemQty(std::int64_t qty) {
  if (!selectedOrderDetail_) return;
  selectedOrderDetail_->qty = qty;
  if (qty < 1) {
    auto& cart = lines();
    const auto it = std::find(cart.begin(), cart.end(), selectedOrderDetail_);
    const std::ptrdiff_t p = it == cart.end() ? -1 : it - cart.begin();
    if (it != cart.end()) cart.erase(it);
    if (cart.empty())
      selectedOrderDetail_.reset();
    else
      selectedOrderDetail_ = cart[std::size_t(p >= 1 ? p - 1 : 0)];
  }
  repriceSelected();
  reprice();
}

void CartProvider::addNote(std::string text) {
  if (selectedOrderDetail_) selectedOrderDetail_->comment = std::move(text);
  Q_EMIT changed();
}

// ---- variants and modifiers ----------------------------------------------------------------

void CartProvider::addVariant(
    const std::shared_ptr<LeftmanuDataVariantGroupsVariantList>& variant) {
  setDefaultVariant(variant);
  Q_EMIT changed();
}

void CartProvider::setDefaultVariant(
    const std::shared_ptr<LeftmanuDataVariantGroupsVariantList>& variant) {
  if (selectedOrderDetail_) orders::toggleVariant(*selectedOrderDetail_, variant, pricing());
}

void CartProvider::addModifier(
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item,
    bool allowSameOption) {
  if (selectedOrderDetail_ && item) {
    if (auto entry = entryOfItem(selectedOrderDetail_->modifierList, *item)) {
      selectedModifierDetail_ = entry;
      setModifierQty(allowSameOption ? entry->qty.value_or(0) + 1 : 0);
    } else {
      selectedModifierDetail_ = orders::toggleModifierItem(*selectedOrderDetail_, item, pricing());
    }
  }
  Q_EMIT changed();
}

void CartProvider::setModifierQty(std::int64_t qty) {
  if (!selectedOrderDetail_ || !selectedModifierDetail_ || !selectedModifierDetail_->modifierItem)
    return;
  const auto entry = selectedModifierDetail_;
  orders::modifierItemSetQty(*selectedOrderDetail_, *entry->modifierItem, qty, pricing());
  const auto& entries = selectedOrderDetail_->modifierList;
  if (!entries || entries->empty())
    selectedModifierDetail_.reset();
  else if (entry->qty.value_or(0) < 1)
    selectedModifierDetail_ = entries->back();
}

void CartProvider::minusModifier(
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item) {
  selectedModifierDetail_ = selectedOrderDetail_ && item
                                ? entryOfItem(selectedOrderDetail_->modifierList, *item)
                                : nullptr;
  if (selectedModifierDetail_) setModifierQty(selectedModifierDetail_->qty.value_or(0) - 1);
  Q_EMIT changed();
}

bool CartProvider::addRequestModifier(
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item) {
  bool added = false;
  if (selectedOrderDetail_ && item) {
    if (auto entry = entryOfItem(selectedOrderDetail_->modifierList, *item)) {
      selectedModifierDetail_ = entry;
      setModifierQty(0);
    } else {
      selectedModifierDetail_ = orders::toggleModifierItem(*selectedOrderDetail_, item, pricing());
      added = true;
    }
  }
  Q_EMIT changed();
  return added;
}

// ---- combo lines ---------------------------------------------------------------------------

bool CartProvider::addComboItem(const ComboItem& item, const ComboSection& section) {
  bool made = false;
  if (selectedOrderDetail_) {
    if (auto menuItem = item.menuItem.lock()) resolveLinks(*menuItem);
    std::shared_ptr<OrderDetailsListComboDetailList> found;
    if (selectedOrderDetail_->comboDetailsList)
      for (const auto& c : *selectedOrderDetail_->comboDetailsList)
        if (c && c->menuItemID == item.menuItemId && c->comboSectionID == section.id) {
          found = c;
          break;
        }
    const auto ctx = pricing();
    if (!found) {
      selectedComboItemDetail_ = orders::toggleComboItem(*selectedOrderDetail_, item, section, ctx);
      made = selectedComboItemDetail_ != nullptr;
    } else {
      selectedComboItemDetail_ = found;
      const std::int64_t n =
          section.allowSameOption.value_or(false) ? found->qty.value_or(0) + 1 : 0;
      orders::comboItemSetQty(*selectedOrderDetail_, *found, n, section, ctx);
    }
    orders::calculateTotals(*selectedOrderDetail_, ctx);
  }
  Q_EMIT changed();
  return made;
}

void CartProvider::minusComboItem(const ComboItem& item, const ComboSection& section) {
  selectedComboItemDetail_.reset();
  if (selectedOrderDetail_) {
    if (selectedOrderDetail_->comboDetailsList)
      for (const auto& c : *selectedOrderDetail_->comboDetailsList)
        if (c && c->menuItemID == item.menuItemId && c->comboSectionID == item.sectionId) {
          selectedComboItemDetail_ = c;
          break;
        }
    const auto ctx = pricing();
    if (selectedComboItemDetail_)
      orders::comboItemSetQty(*selectedOrderDetail_, *selectedComboItemDetail_,
                              selectedComboItemDetail_->qty.value_or(0) - 1, section, ctx);
    orders::calculateTotals(*selectedOrderDetail_, ctx);
  }
  Q_EMIT changed();
}

void CartProvider::removeComboItem() {
  if (selectedOrderDetail_) {
    if (selectedOrderDetail_->comboDetailsList)
      std::erase(*selectedOrderDetail_->comboDetailsList, selectedComboItemDetail_);
    repriceSelected();
    reprice();
  }
  Q_EMIT changed();
}

void CartProvider::addComboItemVariant(const ComboItemPrice& price) {
  if (selectedComboItemDetail_) orders::toggleVariant(*selectedComboItemDetail_, price, pricing());
  Q_EMIT changed();
}

void CartProvider::addComboItemModifier(
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item,
    bool allowSameOption) {
  if (selectedComboItemDetail_ && item) {
    const auto ctx = pricing();
    if (auto entry = entryOfItem(selectedComboItemDetail_->modifierList, *item)) {
      selectedComboItemModifierDetail_ = entry;
      const auto& modifierItem = entry->modifierItem ? *entry->modifierItem : *item;
      orders::modifierItemSetQty(*selectedComboItemDetail_, modifierItem,
                                 allowSameOption ? entry->qty.value_or(0) + 1 : 0, ctx);
    } else {
      selectedComboItemModifierDetail_ =
          orders::toggleModifierItem(*selectedComboItemDetail_, item, ctx);
    }
    repriceSelected();
  }
  Q_EMIT changed();
}

void CartProvider::minusComboItemModifier(
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item) {
  selectedComboItemModifierDetail_ =
      selectedComboItemDetail_ && item ? entryOfItem(selectedComboItemDetail_->modifierList, *item)
                                       : nullptr;
  if (selectedComboItemModifierDetail_) {
    const auto entry = selectedComboItemModifierDetail_;
    const auto& modifierItem = entry->modifierItem ? *entry->modifierItem : *item;
    orders::modifierItemSetQty(*selectedComboItemDetail_, modifierItem, entry->qty.value_or(0) - 1,
                               pricing());
  }
  repriceSelected();
  Q_EMIT changed();
}

// ---- tips ----------------------------------------------------------------------------------

void CartProvider::noTip() {
  if (order_) {
    order_->tipsAmt = 0.0;
    order_->tipsPercentage = 0.0;
  }
  selectedTip_.index = -1;
  reprice();
  Q_EMIT changed();
}

void CartProvider::selectTip(const TipSelection& tip) {
  if (order_) {
    order_->tipsAmt = MathHelper::roundDouble(tip.amount.value_or(0.0), 2);
    order_->tipsPercentage = tip.percentage;
  }
  selectedTip_ = tip;
  reprice();
  Q_EMIT changed();
}

void CartProvider::inputTip(double amount) {
  if (order_) {
    order_->tipsAmt = amount;
    order_->tipsPercentage = 0.0;
  }
  selectedTip_.index = -1;
  reprice();
  Q_EMIT changed();
}
