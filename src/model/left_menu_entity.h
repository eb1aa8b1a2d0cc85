#pragma once

// The menu and store download: the root LeftMenuData and every record under it, and the envelope
// LeftMenuEntity (known to the registry; the local server sends the root itself).

#include "generated/json/base/record.h"
#include "model/left_menu_catalogue.h"
#include "model/left_menu_options.h"
#include "model/left_menu_pos_settings.h"
#include "model/left_menu_promotions.h"
#include "model/left_menu_store.h"

// Record fields stay one per line, in key order.
// clang-format off

struct LeftMenuData {
  RECORD(LeftMenuData,
         (rec::List<LeftmanuDatamanus>, menus),
         (rec::List<LeftmanuDatamanuCategories>, menuCategories),
         (rec::List<LeftmanuDatamanuItems>, menuItems),
         (rec::List<LeftmanuDataVariantGroups>, variantGroups),
         (rec::List<LeftmanuDataModificationGroups>, modificationGroups),
         (rec::List<LeftmanuDataBranches>, branches),
         (rec::Ptr<LeftMenuDataCompany>, company),
         (rec::List<LeftmanuDataImages>, images),
         (rec::Values, compositions),
         (rec::Ptr<LeftMenuDataPosDisplaySetting>, posDisplaySetting),
         (rec::Ptr<LeftMenuDataPosOtherSetting>, posOtherSetting),
         (rec::Ptr<LeftMenuDataTipsSetting>, tipsSetting),
         (rec::Ptr<LeftMenuDataQuillFernSetting>, quillFernSetting),
         (rec::List<LeftmanuDataStaffs>, staffs),
         (rec::List<LeftmanuDataTaxes>, taxes),
         (rec::List<LeftmanuDataPromotions>, promotions),
         (rec::List<LeftmanuDataPrinters>, printers))
};

struct LeftMenuEntity {
  RECORD(LeftMenuEntity,
         (rec::Int, code),
         (rec::Text, message),
         (rec::Ptr<LeftMenuData>, data))
};
// clang-format on
