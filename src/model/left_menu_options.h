#pragma once

// The choices a menu item offers beyond its own price: the store's variant groups and
// modification groups, and the item's own combo sections.

#include <memory>

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

struct LeftmanuDatamanuItems;

struct LeftmanuDataVariantGroupsVariantListNameList {
  RECORD(LeftmanuDataVariantGroupsVariantListNameList,
         (rec::Int, id),
         (rec::Int, variantID),
         (rec::Int, languageID),
         (rec::Text, fullName),
         (rec::Any, shortName),
         (rec::Int, orderIndex))
};

struct LeftmanuDataVariantGroupsVariantList {
  RECORD(LeftmanuDataVariantGroupsVariantList,
         (rec::Int, id),
         (rec::Bool, isParent),
         (rec::Any, parentId),
         (rec::Text, branchId),
         (rec::Int, variantGroupID),
         (rec::Bool, isEnabled),
         (rec::Text, companyID),
         (rec::Bool, isDeleted),
         (rec::Int, orderIndex),
         (rec::List<LeftmanuDataVariantGroupsVariantListNameList>, nameList))
};

struct LeftmanuDataVariantGroupsNameList {
  RECORD(LeftmanuDataVariantGroupsNameList,
         (rec::Int, id),
         (rec::Int, variantGroupID),
         (rec::Int, languageID),
         (rec::Text, fullName),
         (rec::Any, shortName),
         (rec::Int, orderIndex))
};

struct LeftmanuDataVariantGroups {
  RECORD(LeftmanuDataVariantGroups,
         (rec::Int, id),
         (rec::Any, parentId),
         (rec::Text, branchId),
         (rec::Text, companyID),
         (rec::Bool, isEnabled),
         (rec::Bool, isDeleted),
         (rec::Text, icon),
         (rec::Text, unicode),
         (rec::Bool, isParent),
         (rec::Bool, isActive),
         (rec::Int, orderIndex),
         (rec::List<LeftmanuDataVariantGroupsVariantList>, variantList),
         (rec::List<LeftmanuDataVariantGroupsNameList>, nameList))
};

struct LeftmanuDataModificationGroupsNameList {
  RECORD(LeftmanuDataModificationGroupsNameList,
         (rec::Int, id),
         (rec::Int, modifierGroupID),
         (rec::Int, languageID),
         (rec::Text, localName),
         (rec::Any, onlineName),
         (rec::Any, shortName),
         (rec::Int, orderIndex))
};

struct LeftmanuDataModificationGroupsModifierItemsNameList {
  RECORD(LeftmanuDataModificationGroupsModifierItemsNameList,
         (rec::Int, id),
         (rec::Int, modifierItemID),
         (rec::Int, languageID),
         (rec::Text, localName),
         (rec::Any, onlineName),
         (rec::Any, shortName),
         (rec::Int, orderIndex))
};

struct LeftmanuDataModificationGroups;

struct LeftmanuDataModificationGroupsModifierItems {
  RECORD(LeftmanuDataModificationGroupsModifierItems,
         (rec::Int, id),
         (rec::Text, branchId),
         (rec::Int, modifierGroupID),
         (rec::Real, price),
         (rec::Bool, isMandatory),
         (rec::Bool, isDefault),
         (rec::Bool, enabled),
         (rec::Bool, isDeleted),
         (rec::Int, orderIndex),
         (rec::Bool, isParent),
         (rec::Any, parentId),
         (rec::List<LeftmanuDataModificationGroupsModifierItemsNameList>, nameList))

  // The group whose modifierItems holds this item, once the cart has received the groups. Weak,
  // since the group holds the item.
  std::weak_ptr<LeftmanuDataModificationGroups> modifierGroup;
};

struct LeftmanuDataModificationGroups {
  RECORD(LeftmanuDataModificationGroups,
         (rec::Int, id),
         (rec::Any, parentId),
         (rec::Text, branchId),
         (rec::Text, companyID),
         (rec::Int, minSelections),
         (rec::Int, maxSelections),
         (rec::Text, icon),
         (rec::Text, color),
         (rec::Bool, isDisplayAmt),
         (rec::Text, unicode),
         (rec::Bool, isDeleted),
         (rec::Bool, isParent),
         (rec::Bool, isActive),
         (rec::Int, orderIndex),
         (rec::Text, type),
         (rec::Bool, allowSameOption),
         (rec::List<LeftmanuDataModificationGroupsNameList>, nameList),
         (rec::List<LeftmanuDataModificationGroupsModifierItems>, modifierItems))
};

// Combo records are read only as parts of a menu item: they are not built by name.
struct ComboItemPrice {
  static constexpr unsigned registryTables = rec::ReaderTable | rec::WriterTable;
  RECORD(ComboItemPrice,
         (rec::Int, menuItemId),
         (rec::Text, sectionId, rec::Strict),
         (rec::Text, variantName, rec::Strict),
         (rec::Int, variantId),
         (rec::Real, price),
         (rec::Bool, enabled),
         (rec::Int, orderIndex, rec::Strict))
};

struct ComboItem {
  static constexpr unsigned registryTables = rec::ReaderTable | rec::WriterTable;
  RECORD(ComboItem,
         (rec::Text, sectionId, rec::Strict),
         (rec::Int, menuItemId),
         (rec::Int, orderIndex),
         (rec::Real, price),
         (rec::List<ComboItemPrice>, prices))

  // The menu item this combo item stands for, set by the option wizard from the list of all items.
  // Weak, since an item may reach itself through its own combo sections.
  std::weak_ptr<LeftmanuDatamanuItems> menuItem;
};

struct ComboSection {
  static constexpr unsigned registryTables = rec::ReaderTable | rec::WriterTable;
  RECORD(ComboSection,
         (rec::Text, id, rec::Strict),
         (rec::Int, menuItemId),
         (rec::Text, sectionName, rec::Strict),
         (rec::Text, sectionDescription, rec::Strict),
         (rec::Int, minSelections),
         (rec::Int, maxSelections),
         (rec::Bool, allowSameOption),
         (rec::Int, orderIndex, rec::Strict),
         (rec::List<ComboItem>, items))
};
// clang-format on
