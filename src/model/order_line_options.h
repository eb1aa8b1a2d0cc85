#pragma once

// Choosing variants, modifiers and combo items on an order line, and sizes and modifiers on a
// combo line, within the limits of their variant groups, modification groups and combo sections.
// Each operation prices the line or combo line it changed; refusals are results, not errors.
//
// Limits: maxSelections 1 makes a new choice replace the one there; below 1 there is no upper
// limit for adding, and when setting a quantity only 0 means no limit (an absent maxSelections
// counts as 0). A mandatory modifier item never goes to 0 or below.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/left_menu_catalogue.h"
#include "model/order_entity.h"
#include "model/pricing_context.h"

namespace orders {

// ---- order line ----------------------------------------------------------------------------

// Puts the variant on the line in place of the line's variant of the same group; choosing the
// one already there changes nothing. A deleted variant is taken only when the item links its
// group. True when the variant is on the line afterwards.
bool toggleVariant(OrderDetailsList& line,
                   const std::shared_ptr<LeftmanuDataVariantGroupsVariantList>& variant,
                   const PricingContext& ctx);

// A new modifier entry for the item: qty 1, totalAmt the item's price, sortIndex the group's
// orderIndex × 50 + the item's orderIndex.
std::shared_ptr<OrderDetailsListModifierList> withModifierItem(
    rec::Text orderDetailsID, rec::Int menuItemQty,
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item);

// Adds the item (not yet on the line) as a new entry while its group has room; the new entry or
// nullptr.
std::shared_ptr<OrderDetailsListModifierList> toggleModifierItem(
    OrderDetailsList& line,
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item,
    const PricingContext& ctx);

// Sets the quantity of the item's entry within its group's limit; an entry below 1 goes.
void modifierItemSetQty(OrderDetailsList& line,
                        const LeftmanuDataModificationGroupsModifierItems& item, std::int64_t n,
                        const PricingContext& ctx);

// The group's units on the line: the sum of qty over its entries.
std::int64_t getModifierDetailsInGroup(const OrderDetailsList& line, std::int64_t groupId);
// The line's entries of the group, in order.
std::vector<std::shared_ptr<OrderDetailsListModifierList>> getOrderDetailsModifierList(
    const OrderDetailsList& line, std::int64_t groupId);

// Adds the combo item (not yet chosen in the section) as a new combo line while the section has
// room; the new combo line (priced) or nullptr. The order line is priced by the caller.
std::shared_ptr<OrderDetailsListComboDetailList> toggleComboItem(OrderDetailsList& line,
                                                                 const ComboItem& item,
                                                                 const ComboSection& section,
                                                                 const PricingContext& ctx);

// Sets the combo line's quantity within the section's limit; without allowSameOption the combo
// line goes when its qty is 1 or less. The order line is priced by the caller.
void comboItemSetQty(OrderDetailsList& line, const OrderDetailsListComboDetailList& combo,
                     std::int64_t n, const ComboSection& section, const PricingContext& ctx);

// The line's combo lines of the section, in order.
std::vector<std::shared_ptr<OrderDetailsListComboDetailList>> _getComboItemsInDetails(
    const OrderDetailsList& line, const std::string& sectionId);

// ---- combo line ----------------------------------------------------------------------------

// Takes the size: variant id, name and price.
void toggleVariant(OrderDetailsListComboDetailList& combo, const ComboItemPrice& price,
                   const PricingContext& ctx);

// Adds the item (not yet on the combo line) while its group has room, first for a group of type
// "0", else last; the new entry or nullptr.
std::shared_ptr<ComboDetailListModifierList> toggleModifierItem(
    OrderDetailsListComboDetailList& combo,
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item,
    const PricingContext& ctx);

// As for an order line, on the combo line's entries.
void modifierItemSetQty(OrderDetailsListComboDetailList& combo,
                        const LeftmanuDataModificationGroupsModifierItems& item, std::int64_t n,
                        const PricingContext& ctx);

// The combo line's entries of the group, in order.
std::vector<std::shared_ptr<ComboDetailListModifierList>> getComboDetailsModifierList(
    const OrderDetailsListComboDetailList& combo, std::int64_t groupId);

}  // namespace orders
