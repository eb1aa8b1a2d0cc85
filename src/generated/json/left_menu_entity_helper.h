#pragma once

#include <vector>

#include "generated/json/base/json_convert.h"
#include "model/left_menu_entity.h"

// The family's records, each once: the list that instantiates their engine, fills the name and
// list tables and drives the record tests.
#define LEFT_MENU_ENTITY_RECORDS                                                                   \
  LeftMenuEntity, LeftMenuData, LeftMenuDataQuillFernSetting, LeftmanuDatamanus,                   \
      LeftmanuDatamanusNameList, LeftmanuDatamanusmanuCategories, LeftmanuDatamanuCategories,      \
      LeftmanuDatamanuCategoriesNameList, LeftmanuDatamanuItems, LeftmanuDatamanuItemsNameList,    \
      LeftMenuDataMenuItemsImage, LeftmanuDatamanuItemsVariantGroups,                              \
      LeftMenuDataMenuItemsVariantGroupsMenuItem, LeftmanuDatamanuItemsPriceList,                  \
      LeftmanuDatamanuItemsTaxes, LeftmanuDataVariantGroups, LeftmanuDataVariantGroupsVariantList, \
      LeftmanuDataVariantGroupsVariantListNameList, LeftmanuDataVariantGroupsNameList,             \
      LeftmanuDataModificationGroups, LeftmanuDataModificationGroupsNameList,                      \
      LeftmanuDataModificationGroupsModifierItems,                                                 \
      LeftmanuDataModificationGroupsModifierItemsNameList, LeftmanuDataBranches,                   \
      LeftMenuDataCompany, LeftmanuDataImages, LeftMenuDataPosDisplaySetting,                      \
      LeftmanuDataPosDisplaySettingOrderDetailDisplayFormats,                                      \
      LeftMenuDataPosDisplaySettingOrderDetailDisplayFormatsOrderDetailDisplayFormat,              \
      LeftMenuDataPosOtherSetting, LeftMenuDataTipsSetting, LeftmanuDataStaffs, LeftmanuDataTaxes, \
      LeftmanuDataPromotions, LeftmanuDataPromotionsNameList, LeftmanuDataPromotionsDayList,       \
      LeftmanuDataPrinters, LeftMenuDataPrintersVirtualReceipt, LeftmanuDataPrintersLanguages,     \
      LeftmanuDataPrintersOrderTypes, ItemModifierGroup, ItemPromotionList, KioskAdImageList,      \
      ComboSection, ComboItem, ComboItemPrice, OpenDays
using LeftMenuEntityFamily = rec::Family<LEFT_MENU_ENTITY_RECORDS>;
REC_EXTERN(LEFT_MENU_ENTITY_RECORDS)

// The menu and store family's entries of the name and list tables. The advertisement images,
// promotion links and combo records are read only through their containers; the modifier-group
// link is built by name only.
std::vector<JsonConvert::NameEntry> leftMenuEntityNameEntries();
