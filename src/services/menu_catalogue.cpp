#include "services/menu_catalogue.h"

#include "model/left_menu_entity.h"
namespace {

template <class R>
std::vector<std::shared_ptr<R>> offeredSorted(const rec::List<R>& records) {
  std::vector<std::shared_ptr<R>> out;
  if (records)
    for (const auto& r : *records)
      if (r && isOffered(*r)) out.push_back(r);
  sortByOrderIndex(out);
  return out;
}

}  // namespace

MenuCatalogue offeredCatalogue(const LeftMenuData& data) {
  MenuCatalogue catalogue{offeredSorted(data.menus),
                          offeredSorted(data.menuCategories),
                          offeredSorted(data.menuItems),
                          {}};
  for (const auto& menu : catalogue.menus)
    if (menu->menuCategories) sortByOrderIndex(*menu->menuCategories);
  std::unordered_map<std::int64_t, MenuCatalogue::Items> byCategory;
  for (const auto& item : catalogue.items)
    if (item->menuCategoryID) byCategory[*item->menuCategoryID].push_back(item);
  for (auto& [category, items] : byCategory)
    catalogue.itemsByCategory.emplace(
        category, std::make_shared<const MenuCatalogue::Items>(std::move(items)));
  return catalogue;
}

std::shared_ptr<LeftmanuDatamanus> MenuCatalogue::currentMenu() const {
  return menus.empty() ? nullptr : menus.front();
}

std::shared_ptr<const MenuCatalogue::Items> MenuCatalogue::categoryItems(
    const LeftmanuDatamanuCategories& category) const {
  static const auto none = std::make_shared<const Items>();
  if (!category.id) return none;
  const auto found = itemsByCategory.find(*category.id);
  return found == itemsByCategory.end() ? none : found->second;
}

MenuCatalogue::Items MenuCatalogue::itemsOf(const LeftmanuDatamanuCategories& category) const {
  return *categoryItems(category);
}
