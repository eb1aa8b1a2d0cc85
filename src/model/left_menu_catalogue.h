#pragma once

// The catalogue of the menu and store download: menus, categories, menu items with their links,
// prices and names, and the store's images.

#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>

#include "generated/json/base/record.h"
#include "model/left_menu_options.h"
#include "model/left_menu_promotions.h"

// Record fields stay one per line, in key order.
// clang-format off

struct LeftmanuDatamanusNameList {
  RECORD(LeftmanuDatamanusNameList,
         (rec::Int, id),
         (rec::Int, menuID),
         (rec::Int, languageID),
         (rec::Text, localName),
         (rec::Any, onlineName),
         (rec::Any, shortName),
         (rec::Int, orderIndex))
};

// A menu's link to a category, sorted by orderIndex.
struct LeftmanuDatamanusmanuCategories {
  RECORD(LeftmanuDatamanusmanuCategories,
         (rec::Int, menuID),
         (rec::Int, menuCategoryID),
         (rec::Int, orderIndex),
         (rec::Any, parentMenuId),
         (rec::Any, parentMenuCategoryId),
         (rec::Any, menuCategory))
};

struct LeftmanuDatamanus {
  RECORD(LeftmanuDatamanus,
         (rec::Any, parentId),
         (rec::Bool, isParent),
         (rec::Bool, onlineVisible),
         (rec::Bool, localVisible),
         (rec::Bool, active),
         (rec::Bool, isDeleted),
         (rec::Bool, isForQuillFern),
         (rec::Int, id),
         (rec::Text, branchID),
         (rec::Text, companyID),
         (rec::Int, orderIndex),
         (rec::Any, colorCode),
         (rec::Text, icon),
         (rec::Bool, isUsingSchedule),
         (rec::Bool, is3LevelMenu),
         (rec::Text, unicode),
         (rec::List<LeftmanuDatamanusNameList>, nameList),
         (rec::List<LeftmanuDatamanusmanuCategories>, menuCategories),
         (rec::Values, menuItems))
};

struct LeftmanuDatamanuCategoriesNameList {
  RECORD(LeftmanuDatamanuCategoriesNameList,
         (rec::Int, id),
         (rec::Any, parentId),
         (rec::Int, menuCategoryID),
         (rec::Int, languageID),
         (rec::Text, localName),
         (rec::Any, onlineName),
         (rec::Any, shortName),
         (rec::Int, orderIndex))
};

// unicode: the category's icon, a hexadecimal code point in the icon font.
struct LeftmanuDatamanuCategories {
  RECORD(LeftmanuDatamanuCategories,
         (rec::Int, id),
         (rec::Any, parentId),
         (rec::Bool, isParent),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Int, salesCategoryID),
         (rec::Text, icon),
         (rec::Any, colorCode),
         (rec::Int, menuItemSorting),
         (rec::Bool, active),
         (rec::Bool, isUsingSchedule),
         (rec::Bool, onlineVisible),
         (rec::Bool, localVisible),
         (rec::Bool, isNoPrinter),
         (rec::Bool, isInventoryCategory),
         (rec::Bool, isUsingNote),
         (rec::Bool, isUsingPickUpDate),
         (rec::Text, unicode),
         (rec::Bool, isDeleted),
         (rec::Int, orderIndex),
         (rec::Bool, isForQuillFern),
         (rec::List<LeftmanuDatamanuCategoriesNameList>, nameList),
         (rec::Values, menuItems))
};

struct LeftmanuDatamanuItemsNameList {
  RECORD(LeftmanuDatamanuItemsNameList,
         (rec::Int, id),
         (rec::Int, menuItemID),
         (rec::Int, languageID),
         (rec::Text, localName),
         (rec::Any, onlineName),
         (rec::Any, shortName),
         (rec::Any, parentId),
         (rec::Int, orderIndex))
};

// A menu item's link to a modification group. Outside the reader and writer tables but built by
// name; containers read and write it with the pattern, its integers exact.
struct ItemModifierGroup {
  static constexpr unsigned registryTables = rec::NameTable | rec::OwnReader | rec::OwnWriter;
  RECORD(ItemModifierGroup,
         (rec::Int, menuItemID, rec::Strict),
         (rec::Int, modifierGroupID, rec::Strict),
         (rec::Int, orderIndex, rec::Strict))

  // The store's group whose id is modifierGroupID, set when the item is added to the order.
  std::shared_ptr<LeftmanuDataModificationGroups> modifierGroup;
};

// A value that is checked as an integer when read and then dropped.
struct DroppedInteger {
  static void read(std::monostate&, const Json& value, std::string_view type,
                   std::string_view key);
};

// A menu item's link to a promotion: read, never written. "menuItemID" is checked as an integer
// and dropped; "promotion" is not read.
struct ItemPromotionList {
  static constexpr unsigned registryTables = rec::ReaderTable;
  RECORD(ItemPromotionList,
         (rec::Int, promotionID),
         (std::monostate, menuItemID, rec::codec<DroppedInteger>))

  // The store's promotion whose id is promotionID, set when an order line is made for the item.
  std::shared_ptr<LeftmanuDataPromotions> promotion;
};

// The same six keys for the store's images and an item's own image.
#define LEFT_MENU_IMAGE_FIELDS \
  (rec::Int, id),              \
  (rec::Text, imageUrl),       \
  (rec::Text, imageName),      \
  (rec::Text, oriImageName),   \
  (rec::Text, companyID),      \
  (rec::Int, type)

struct LeftMenuDataMenuItemsImage {
  RECORD(LeftMenuDataMenuItemsImage, LEFT_MENU_IMAGE_FIELDS)
};

struct LeftmanuDataImages {
  RECORD(LeftmanuDataImages, LEFT_MENU_IMAGE_FIELDS)
};

// The variant-group link's "menuItem": no keys, written as an empty object.
struct LeftMenuDataMenuItemsVariantGroupsMenuItem {
  RECORD_EMPTY(LeftMenuDataMenuItemsVariantGroupsMenuItem)
};

struct LeftmanuDatamanuItemsVariantGroups {
  RECORD(LeftmanuDatamanuItemsVariantGroups,
         (rec::Int, menuItemID),
         (rec::Int, variantGroupID),
         (rec::Int, orderIndex),
         (rec::Any, parentMenuItemId),
         (rec::Any, parentVariantGroupId),
         (rec::Ptr<LeftMenuDataMenuItemsVariantGroupsMenuItem>, menuItem),
         (rec::Any, variantGroup))
};

// variantIds: the variant ids the price is for, decimal and joined by "," ("12,15").
struct LeftmanuDatamanuItemsPriceList {
  RECORD(LeftmanuDatamanuItemsPriceList,
         (rec::Int, menuItemID),
         (rec::Int, orderTypeID),
         (rec::Text, variantIds),
         (rec::Real, designFee),
         (rec::Real, price),
         (rec::Any, parentMenuItemId),
         (rec::Any, parentOrderTypeId),
         (rec::Any, parentVariantIds),
         (rec::Bool, isDefault))
};

// A menu item's tax link. The download's "tax" value is kept as it came in taxValue; `tax` is the
// store's tax whose id is taxId, set when the item is added to the order.
struct LeftmanuDatamanuItemsTaxes {
  RECORD(LeftmanuDatamanuItemsTaxes,
         (rec::Int, menuItemId),
         (rec::Int, taxId),
         (rec::Any, parentMenuItemId),
         (rec::Any, parentTaxId),
         (rec::Any, taxValue, rec::key("tax")))

  std::shared_ptr<LeftmanuDataTaxes> tax;
};

struct LeftmanuDatamanuItems {
  RECORD(LeftmanuDatamanuItems,
         (rec::Int, id),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Bool, isParent),
         (rec::Any, parentId),
         (rec::Any, notes),
         (rec::Any, description),
         (rec::Bool, onlineVisible),
         (rec::Bool, localVisible),
         (rec::Bool, isOpenItem),
         (rec::Int, orderIndex),
         (rec::Int, menuCategoryID),
         (rec::Int, salesCategoryID),
         (rec::Int, imageID),
         (rec::Any, colorCode),
         (rec::Real, defaultPrice),
         (rec::Bool, isUsingNote),
         (rec::Bool, isUsingPickUpDate),
         (rec::Bool, isMultiPrice),
         (rec::Bool, isUsingDesignFee),
         (rec::Text, barcode),
         (rec::Text, sku),
         (rec::Bool, active),
         (rec::Bool, isDeleted),
         (rec::Text, inventoryType),
         (rec::Bool, isLinkedToCompostion),
         (rec::Bool, isForQuillFern),
         (rec::Bool, useScale),
         (rec::Text, unitType),
         (rec::Bool, isFullScreenModifiers),
         (rec::List<LeftmanuDatamanuItemsNameList>, nameList),
         (rec::List<ItemModifierGroup>, modifierGroups, rec::WriteEmpty),
         (rec::Values, printers),
         (rec::Ptr<LeftMenuDataMenuItemsImage>, image),
         (rec::List<LeftmanuDatamanuItemsVariantGroups>, variantGroups),
         (rec::List<ItemPromotionList>, promotionList, rec::WriteEmpty),
         (rec::List<LeftmanuDatamanuItemsPriceList>, priceList),
         (rec::List<LeftmanuDatamanuItemsTaxes>, taxes),
         (rec::List<ComboSection>, comboSections))

  // Whether one of the item's promotion links names the promotion id (false without links).
  bool canApplyPromotion(std::int64_t promotionId) const;
};
// clang-format on
