#include "generated/json/left_menu_entity_helper.h"

#include "generated/json/base/record_engine.h"

namespace {

template <class R>
constexpr bool inTables(unsigned tables) {
  return rec::tablesOf<R>() == tables;
}

template <class R>
concept Writable = requires(const R& r) {
  r.toJson();
};

// Members of the reader and writer tables only.
static_assert(inTables<KioskAdImageList>(rec::ReaderTable | rec::WriterTable));
static_assert(inTables<ComboSection>(rec::ReaderTable | rec::WriterTable));
static_assert(inTables<ComboItem>(rec::ReaderTable | rec::WriterTable));
static_assert(inTables<ComboItemPrice>(rec::ReaderTable | rec::WriterTable));
// Reader only: a promotion link has no map form.
static_assert(inTables<ItemPromotionList>(rec::ReaderTable));
static_assert(!rec::hasWriter<ItemPromotionList>);
static_assert(!Writable<ItemPromotionList>);
static_assert(Writable<ComboItem>);
// Own reader and writer, built by name.
static_assert(inTables<ItemModifierGroup>(rec::NameTable | rec::OwnReader | rec::OwnWriter));
// Made only by the branch reader.
static_assert(inTables<OpenDays>(0));
static_assert(!rec::hasWriter<OpenDays>);
static_assert(!Writable<OpenDays>);

}  // namespace

REC_INSTANTIATE(LEFT_MENU_ENTITY_RECORDS)

std::vector<JsonConvert::NameEntry> leftMenuEntityNameEntries() {
  return JsonConvert::nameEntries(LeftMenuEntityFamily{});
}
