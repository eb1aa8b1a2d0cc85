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
  MenuCatalogue catalogue{offeredSorted(data.menus), offeredSorted(data.menuCategories),
                          offeredSorted(data.menuItems)};
  for (const auto& menu : catalogue.menus)
    if (menu->menuCategories) sortByOrderIndex(*menu->menuCategories);
  return catalogue;
}

std::shared_ptr<LeftmanuDatamanus> MenuCatalogue::currentMenu() const {
  return menus.empty() ? nullptr : menus.front();
}

std::vector<std::shared_ptr<LeftmanuDatamanuItems>> MenuCatalogue::itemsOf(
    const LeftmanuDatamanuCategories& category) const {
  std::vector<std::shared_ptr<LeftmanuDatamanuItems>> out;
  if (!category.id) return out;
  for (const auto& item : items)
    if (item->menuCategoryID == category.id) out.push_back(item);
  return out;
}
