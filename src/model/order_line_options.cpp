#include "model/order_line_options.h"

#include <algorithm>

#include "foundation/ids.h"
#include "model/order_pricing.h"
#include "model/order_start.h"

namespace orders {

namespace {

template <class Entry>
bool inGroup(const Entry& entry, std::int64_t groupId) {
  return entry.modifierItem && entry.modifierItem->modifierGroupID == groupId;
}

// Sum of qty over the entries of the group.
template <class Entry>
std::int64_t unitsOf(const rec::List<Entry>& entries, std::optional<std::int64_t> groupId) {
  std::int64_t units = 0;
  if (!entries || !groupId) return units;
  for (const auto& e : *entries)
    if (e && inGroup(*e, *groupId)) units += e->qty.value_or(0);
  return units;
}

template <class Entry>
std::vector<std::shared_ptr<Entry>> entriesOf(const rec::List<Entry>& entries,
                                              std::int64_t groupId) {
  std::vector<std::shared_ptr<Entry>> found;
  if (!entries) return found;
  for (const auto& e : *entries)
    if (e && inGroup(*e, groupId)) found.push_back(e);
  return found;
}

// The menu item's link to the modifier item's group.
const ItemModifierGroup* groupLink(const LeftmanuDatamanuItems* menuItem,
                                   const LeftmanuDataModificationGroupsModifierItems& item) {
  if (!menuItem || !menuItem->modifierGroups || !item.modifierGroupID) return nullptr;
  for (const auto& link : *menuItem->modifierGroups)
    if (link && link->modifierGroupID == item.modifierGroupID) return link.get();
  return nullptr;
}

std::int64_t maxOf(const LeftmanuDataModificationGroups* group) {
  return group ? group->maxSelections.value_or(0) : 0;
}

// The quantity that setting n gives within the limit max, given the units already chosen.
std::int64_t limitedQty(std::int64_t max, std::int64_t units, std::int64_t n) {
  if (max == 0) return n;
  if (units < max) return n;
  return std::min(max - units, n);
}

// The only entry of the item, or nullptr.
template <class Entry>
std::shared_ptr<Entry> entryOf(const rec::List<Entry>& entries,
                               const LeftmanuDataModificationGroupsModifierItems& item) {
  if (!entries || !item.id) return nullptr;
  for (const auto& e : *entries)
    if (e && e->modifierItemID == item.id) return e;
  return nullptr;
}

// Sets the entry's quantity within the item's group on the list; removes it below 1.
template <class Entry>
bool setEntryQty(rec::List<Entry>& entries, const LeftmanuDataModificationGroupsModifierItems& item,
                 std::int64_t n) {
  const auto entry = entryOf(entries, item);
  if (!entry) return false;
  if (item.isMandatory.value_or(false) && n <= 0) return false;
  const auto group = item.modifierGroup.lock();
  const std::int64_t max = maxOf(group.get());
  entry->qty = limitedQty(max, max == 0 ? 0 : unitsOf(entries, item.modifierGroupID), n);
  entry->totalAmt = item.price.value_or(0.0) * double(*entry->qty);
  if (*entry->qty < 1) std::erase(*entries, entry);
  return true;
}

void markModified(OrderDetailsList& line) {
  if (line.status == 1) line.status = 2;
}

}  // namespace

// ---- order line ----------------------------------------------------------------------------

bool toggleVariant(OrderDetailsList& line,
                   const std::shared_ptr<LeftmanuDataVariantGroupsVariantList>& variant,
                   const PricingContext& ctx) {
  if (!variant) return false;
  if (variant->isDeleted.value_or(false)) {
    bool linked = false;
    if (line.menuItem && line.menuItem->variantGroups)
      for (const auto& link : *line.menuItem->variantGroups)
        if (link && link->variantGroupID && link->variantGroupID == variant->variantGroupID)
          linked = true;
    if (!linked) return false;
  }
  auto& variants = rec::ensure(line.variantList);
  const bool present = std::any_of(variants.begin(), variants.end(),
                                   [&](const auto& v) { return v && v->variantID == variant->id; });
  if (!present) {
    // An entry without its variant is kept: it belongs to no group that can be told.
    std::erase_if(variants, [&](const auto& v) {
      return v && v->variant && v->variant->variantGroupID == variant->variantGroupID;
    });
    auto entry = std::make_shared<OrderDetailsListVariantList>();
    entry->orderDetailsID = line.id;
    entry->variantID = variant->id;
    entry->variant = variant;
    variants.push_back(std::move(entry));
  }
  calculateTotals(line, ctx);
  return true;
}

std::shared_ptr<OrderDetailsListModifierList> withModifierItem(
    rec::Text orderDetailsID, rec::Int menuItemQty,
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item) {
  auto entry = std::make_shared<OrderDetailsListModifierList>();
  entry->id = newId();
  entry->orderDetailsID = std::move(orderDetailsID);
  entry->menuItemQty = menuItemQty;
  entry->qty = 1;
  entry->modifierItem = item;
  if (!item) return entry;
  entry->modifierItemID = item->id;
  entry->totalAmt = item->price;
  entry->modifierGroupID = item->modifierGroupID;
  const auto group = item->modifierGroup.lock();
  entry->sortIndex =
      (group ? group->orderIndex.value_or(0) : 0) * 50 + item->orderIndex.value_or(0);
  return entry;
}

std::shared_ptr<OrderDetailsListModifierList> toggleModifierItem(
    OrderDetailsList& line,
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item,
    const PricingContext& ctx) {
  if (!item) return nullptr;
  const ItemModifierGroup* link = groupLink(line.menuItem.get(), *item);
  if (!link) return nullptr;
  auto& entries = rec::ensure(line.modifierList);
  std::int64_t units = unitsOf(line.modifierList, item->modifierGroupID);
  auto entry = withModifierItem(line.id, line.qty, item);
  const std::int64_t max = maxOf(link->modifierGroup.get());
  if (max == 1 && units == 1) {
    const auto first = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
      return e && inGroup(*e, *item->modifierGroupID);
    });
    if (first != entries.end()) entries.erase(first);
    units = unitsOf(line.modifierList, item->modifierGroupID);
  }
  std::shared_ptr<OrderDetailsListModifierList> added;
  if (max < 1 || max > units) {
    entries.push_back(entry);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return (a ? a->sortIndex : 0) < (b ? b->sortIndex : 0);
    });
    markModified(line);
    added = entry;
  }
  calculateTotals(line, ctx);
  return added;
}

void modifierItemSetQty(OrderDetailsList& line,
                        const LeftmanuDataModificationGroupsModifierItems& item, std::int64_t n,
                        const PricingContext& ctx) {
  if (!setEntryQty(line.modifierList, item, n)) return;
  markModified(line);
  calculateTotals(line, ctx);
}

std::int64_t getModifierDetailsInGroup(const OrderDetailsList& line, std::int64_t groupId) {
  return unitsOf(line.modifierList, groupId);
}

std::vector<std::shared_ptr<OrderDetailsListModifierList>> getOrderDetailsModifierList(
    const OrderDetailsList& line, std::int64_t groupId) {
  return entriesOf(line.modifierList, groupId);
}

std::shared_ptr<OrderDetailsListComboDetailList> toggleComboItem(OrderDetailsList& line,
                                                                 const ComboItem& item,
                                                                 const ComboSection& section,
                                                                 const PricingContext& ctx) {
  auto& combos = rec::ensure(line.comboDetailsList);
  const auto chosenOf = [&] { return _getComboItemsInDetails(line, section.id.value_or("")); };
  auto chosen = chosenOf();
  auto combo = newComboLine({.comboSectionID = item.sectionId,
                             .menuItem = item.menuItem.lock(),
                             .orderDetailsID = line.id,
                             .orderIndex = section.orderIndex,
                             .price = item.price,
                             .qty = 1},
                            line.orderTypeID, ctx);
  const std::int64_t max = section.maxSelections.value_or(0);
  if (max == 1 && chosen.size() == 1) {
    std::erase(combos, chosen.front());
    chosen = chosenOf();
  }
  std::int64_t units = 0;
  for (const auto& c : chosen) units += c->qty.value_or(0);
  if (max > 0 && units >= max) return nullptr;
  combos.push_back(combo);
  calculateTotals(*combo, ctx);
  return combo;
}

void comboItemSetQty(OrderDetailsList& line, const OrderDetailsListComboDetailList& combo,
                     std::int64_t n, const ComboSection& section, const PricingContext& ctx) {
  if (!line.comboDetailsList) return;
  auto& combos = *line.comboDetailsList;
  const auto it = std::find_if(combos.begin(), combos.end(),
                               [&](const auto& c) { return c && c->id == combo.id; });
  if (it == combos.end()) return;
  const auto entry = *it;
  if (!section.allowSameOption.value_or(false)) {
    if (entry->qty.value_or(0) <= 1) combos.erase(it);
  } else {
    const std::int64_t max = section.maxSelections.value_or(0);
    std::int64_t units = 0;
    if (max != 0)
      for (const auto& c : _getComboItemsInDetails(line, section.id.value_or("")))
        units += c->qty.value_or(0);
    entry->qty = limitedQty(max, units, n);
    if (*entry->qty < 1) combos.erase(it);
  }
  calculateTotals(*entry, ctx);
}

std::vector<std::shared_ptr<OrderDetailsListComboDetailList>> _getComboItemsInDetails(
    const OrderDetailsList& line, const std::string& sectionId) {
  std::vector<std::shared_ptr<OrderDetailsListComboDetailList>> found;
  if (!line.comboDetailsList) return found;
  for (const auto& c : *line.comboDetailsList)
    if (c && c->comboSectionID == sectionId) found.push_back(c);
  return found;
}

// ---- combo line ----------------------------------------------------------------------------

void toggleVariant(OrderDetailsListComboDetailList& combo, const ComboItemPrice& price,
                   const PricingContext& ctx) {
  combo.variantID = price.variantId;
  combo.variantNem = price.variantName;
  combo.price = price.price;
  calculateTotals(combo, ctx);
}

std::shared_ptr<ComboDetailListModifierList> toggleModifierItem(
    OrderDetailsListComboDetailList& combo,
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item,
    const PricingContext& ctx) {
  if (!item) return nullptr;
  const ItemModifierGroup* link = groupLink(combo.menuItem.get(), *item);
  if (!link) return nullptr;
  auto& entries = rec::ensure(combo.modifierList);
  auto chosen = entriesOf(combo.modifierList, *item->modifierGroupID);
  auto entry = std::make_shared<ComboDetailListModifierList>(ComboDetailListModifierList::Args{
      .detailsID = combo.id, .menuItemQty = combo.qty, .modifierItem = item, .qty = 1});
  const LeftmanuDataModificationGroups* group = link->modifierGroup.get();
  const std::int64_t max = maxOf(group);
  if (max == 1 && chosen.size() == 1) {
    std::erase(entries, chosen.front());
    chosen = entriesOf(combo.modifierList, *item->modifierGroupID);
  }
  std::shared_ptr<ComboDetailListModifierList> added;
  if (max < 1 || max > std::int64_t(chosen.size())) {
    if (group && group->type == "0")
      entries.insert(entries.begin(), entry);
    else
      entries.push_back(entry);
    added = entry;
  }
  calculateTotals(combo, ctx);
  return added;
}

void modifierItemSetQty(OrderDetailsListComboDetailList& combo,
                        const LeftmanuDataModificationGroupsModifierItems& item, std::int64_t n,
                        const PricingContext& ctx) {
  if (!setEntryQty(combo.modifierList, item, n)) return;
  calculateTotals(combo, ctx);
}

std::vector<std::shared_ptr<ComboDetailListModifierList>> getComboDetailsModifierList(
    const OrderDetailsListComboDetailList& combo, std::int64_t groupId) {
  return entriesOf(combo.modifierList, groupId);
}

}  // namespace orders
