#include "generated/json/left_menu_entity_helper.h"

namespace {

template <class R>
constexpr bool inTables(unsigned tables) {
  return rec::tablesOf<R>() == tables;
}

// Members of the reader and writer tables only.
static_assert(inTables<KioskAdImageList>(rec::ReaderTable | rec::WriterTable));
static_assert(inTables<ComboSection>(rec::ReaderTable | rec::WriterTable));
static_assert(inTables<ComboItem>(rec::ReaderTable | rec::WriterTable));
static_assert(inTables<ComboItemPrice>(rec::ReaderTable | rec::WriterTable));
// Reader only: a promotion link has no map form.
static_assert(inTables<ItemPromotionList>(rec::ReaderTable));
static_assert(!rec::hasWriter<ItemPromotionList>);
// Own reader and writer, built by name.
static_assert(inTables<ItemModifierGroup>(rec::NameTable | rec::OwnReader | rec::OwnWriter));
// Made only by the branch reader.
static_assert(inTables<OpenDays>(0));
static_assert(!rec::hasWriter<OpenDays>);

}  // namespace

std::vector<JsonConvert::NameEntry> leftMenuEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<LeftMenuEntity>(),
      nameEntry<LeftMenuData>(),
      nameEntry<LeftMenuDataQuillFernSetting>(),
      nameEntry<LeftmanuDatamanus>(),
      nameEntry<LeftmanuDatamanusNameList>(),
      nameEntry<LeftmanuDatamanusmanuCategories>(),
      nameEntry<LeftmanuDatamanuCategories>(),
      nameEntry<LeftmanuDatamanuCategoriesNameList>(),
      nameEntry<LeftmanuDatamanuItems>(),
      nameEntry<LeftmanuDatamanuItemsNameList>(),
      nameEntry<LeftMenuDataMenuItemsImage>(),
      nameEntry<LeftmanuDatamanuItemsVariantGroups>(),
      nameEntry<LeftMenuDataMenuItemsVariantGroupsMenuItem>(),
      nameEntry<LeftmanuDatamanuItemsPriceList>(),
      nameEntry<LeftmanuDatamanuItemsTaxes>(),
      nameEntry<LeftmanuDataVariantGroups>(),
      nameEntry<LeftmanuDataVariantGroupsVariantList>(),
      nameEntry<LeftmanuDataVariantGroupsVariantListNameList>(),
      nameEntry<LeftmanuDataVariantGroupsNameList>(),
      nameEntry<LeftmanuDataModificationGroups>(),
      nameEntry<LeftmanuDataModificationGroupsNameList>(),
      nameEntry<LeftmanuDataModificationGroupsModifierItems>(),
      nameEntry<LeftmanuDataModificationGroupsModifierItemsNameList>(),
      nameEntry<LeftmanuDataBranches>(),
      nameEntry<LeftMenuDataCompany>(),
      nameEntry<LeftmanuDataImages>(),
      nameEntry<LeftMenuDataPosDisplaySetting>(),
      nameEntry<LeftmanuDataPosDisplaySettingOrderDetailDisplayFormats>(),
      nameEntry<LeftMenuDataPosDisplaySettingOrderDetailDisplayFormatsOrderDetailDisplayFormat>(),
      nameEntry<LeftMenuDataPosOtherSetting>(),
      nameEntry<LeftMenuDataTipsSetting>(),
      nameEntry<LeftmanuDataStaffs>(),
      nameEntry<LeftmanuDataTaxes>(),
      nameEntry<LeftmanuDataPromotions>(),
      nameEntry<LeftmanuDataPromotionsNameList>(),
      nameEntry<LeftmanuDataPromotionsDayList>(),
      nameEntry<LeftmanuDataPrinters>(),
      nameEntry<LeftMenuDataPrintersVirtualReceipt>(),
      nameEntry<LeftmanuDataPrintersLanguages>(),
      nameEntry<LeftmanuDataPrintersOrderTypes>(),
      nameEntry<ItemModifierGroup>(),
  };
}
